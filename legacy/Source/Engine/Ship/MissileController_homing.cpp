// The legacy missile's steering: the sway's phase, rate and sign drawn from the missile stream as
// the controller is made, no lead (its three lead values stay 0, so the homing law never leads),
// and the five-float record; a mine's record is the ship controller's alone.
#include "Source/Engine/Ship/MissileController.h"

#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

// The next raw value of the missile stream (0 before the streams exist).
uint32_t MissileStreamValue() { return randomStreams != nullptr ? randomStreams->stream(6).hashRandom() : 0u; }

}  // namespace

struct MissileControllerSaveAccess {
    static const SaveData rows[5];
};

#define LEGACY_MISSILE_FLOAT(member) \
    SaveRow::Plain(#member, QV_SAVE_OFFSET(MissileController, member), 4, 1, SDF_Determ)
constexpr SaveData MissileControllerSaveAccess::rows[5] = {
    LEGACY_MISSILE_FLOAT(m_angle),
    LEGACY_MISSILE_FLOAT(m_addedAngle),
    LEGACY_MISSILE_FLOAT(m_tanTargetAngle),
    LEGACY_MISSILE_FLOAT(m_slowdownFactor),
    LEGACY_MISSILE_FLOAT(m_cosAccelerationAngle),
};
#undef LEGACY_MISSILE_FLOAT

// A legacy missile type: the tangent of its sway, its spiral rates (the smaller first), its
// slow-down factor and the cosine of its acceleration cone, all as its definition stored them.
MissileSteering MissileSteering::from(const MissileStatic& type)
{
    MissileSteering s;
    s.tanTargetAngle = type.targetAngle;
    const bool ordered = type.spiralsPerSecondMin <= type.spiralsPerSecondMax;
    s.addedAngleMin = ordered ? type.spiralsPerSecondMin : type.spiralsPerSecondMax;
    s.addedAngleMax = ordered ? type.spiralsPerSecondMax : type.spiralsPerSecondMin;
    s.slowdownFactor = type.slowdownFactor;
    s.cosAccelerationAngle = type.accelerationAngle;
    return s;
}

MissileController::MissileController(const MissileStatic* type)
{
    const MissileSteering steering = type != nullptr ? MissileSteering::from(*type) : MissileSteering();
    init(&steering);
}

MissileController::MissileController(const MissileSteering* steering)
{
    const MissileSteering none;
    init(steering != nullptr ? steering : &none);
}

void MissileController::init(const MissileSteering* s)
{
    m_angle = randomUnit(MissileStreamValue()) * 6.2831855f;
    m_addedAngle = s->addedAngleMin + randomUnit(MissileStreamValue()) * (s->addedAngleMax - s->addedAngleMin);
    m_slowdownFactor = s->slowdownFactor;
    m_cosAccelerationAngle = s->cosAccelerationAngle;
    m_tanTargetAngle = s->tanTargetAngle;
    // The sign goes by the parity of the third value as drawn: the value in [0, 1) made of it is
    // never a whole number, so "even" can only mean the raw 32 bits.
    if ((MissileStreamValue() & 1u) == 0u)
        m_addedAngle = -m_addedAngle;
}

bool MissileController::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<MissileControllerSaveAccess::rows>(data, "MissileController", this, type) &&
           ShipController::save(data, type);
}

bool MissileController::restore(SaveGameData* data)
{
    return data->readChunks("MissileController", this, MissileControllerSaveAccess::rows) &&
           ShipController::restore(data);
}

bool MineController::save(SaveGameData* data, SaveType type) { return ShipController::save(data, type); }

bool MineController::restore(SaveGameData* data) { return ShipController::restore(data); }
