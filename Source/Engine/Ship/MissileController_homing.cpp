// A missile's steering as its type gives it: the spiral's rate and sign and its phase drawn from the
// missile stream and the lead of a moving goal; and the records of both controllers.
#include "Source/Engine/Ship/MissileController.h"

#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// Without the random streams each draw is 0, so a controller can still be built.
uint32_t MissileDraw() { return randomStreams != nullptr ? randomStreams->stream(6).hashRandom() : 0; }

}  // namespace

// The fixed size of 4 suits the float members listed below; a member of another size needs a row
// of its own.
#define MC_ROW(member) SaveRow::Plain(#member, QV_SAVE_OFFSET(MissileController, member), 4, 1, SDF_Determ)

struct MissileControllerSaveAccess {
    static const SaveData rows[9];
};

// The squared far distance is saved beside the plain one because restoring does not go through
// setLeading.
constexpr SaveData MissileControllerSaveAccess::rows[9] = {
    MC_ROW(m_angle),       MC_ROW(m_addedAngle),    MC_ROW(m_tanTargetAngle),
    MC_ROW(m_slowdownFactor), MC_ROW(m_cosAccelerationAngle), MC_ROW(m_leadingFar),
    MC_ROW(m_leadingFarSqr),  MC_ROW(m_leadingNear),          MC_ROW(m_leadingStrength),
};

#undef MC_ROW

MissileSteering MissileSteering::from(const MissileStatic& type)
{
    MissileSteering s;
    s.tanTargetAngle = type.targetAngle;
    s.addedAngleMin = type.addedAngleMin;
    s.addedAngleMax = type.addedAngleMax;
    s.slowdownFactor = type.slowdownFactor;
    s.cosAccelerationAngle = type.cosAccelerationAngle;
    s.leadingStrength = type.leadingStrength;
    s.leadingNear = type.leadingNear;
    s.leadingFar = type.leadingFar;
    return s;
}

MissileController::MissileController(const MissileStatic* type)
{
    // A null type is passed on as null, not as default steering: init then keeps the member
    // defaults and draws only the phase.
    const MissileSteering steering = type != nullptr ? MissileSteering::from(*type) : MissileSteering();
    init(type != nullptr ? &steering : nullptr);
}

MissileController::MissileController(const MissileSteering* steering) { init(steering); }

void MissileController::init(const MissileSteering* s)
{
    if (s != nullptr) {
        // With no strength the squared far distance stays 0, no squared distance is below it, and
        // the missile never leads.
        if (s->leadingStrength > 0.0f)
            setLeading(s->leadingStrength, s->leadingNear, s->leadingFar);
        // The type stores the tangent and the cosine already; they are taken as stored.
        m_tanTargetAngle = s->tanTargetAngle;
        // The two rates may come in either order: 3 and 1 give lo 1 and hi 3, and a unit draw of
        // 0.25 then gives 1.5.
        const float lo = s->addedAngleMin < s->addedAngleMax ? s->addedAngleMin : s->addedAngleMax;
        const float hi = s->addedAngleMin < s->addedAngleMax ? s->addedAngleMax : s->addedAngleMin;
        m_addedAngle = lo + (hi - lo) * randomUnit(MissileDraw());
        m_slowdownFactor = s->slowdownFactor;
        m_cosAccelerationAngle = s->cosAccelerationAngle;
        // A second draw picks the sense of the spiral by its lowest bit. The order rate, sign,
        // phase must stay, or the same stream yields different missiles.
        if ((MissileDraw() & 1u) == 0)
            m_addedAngle = -m_addedAngle;
    }
    m_angle = randomUnit(MissileDraw()) * kTwoPi;
}

void MissileController::setLeading(float strength, float nearDistance, float farDistance)
{
    m_leadingStrength = strength < 1.0f ? strength : 1.0f;
    m_leadingNear = nearDistance;
    m_leadingFar = farDistance;
    // Kept in step with m_leadingFar here, so that the steering can test the range without a
    // square root.
    m_leadingFarSqr = farDistance * farDistance;
}

bool MissileController::save(SaveGameData* data, SaveType type)
{
    // The controller's own record goes first and the base's follows only if that succeeded;
    // restore reads in the same order.
    return SaveTable::save<MissileControllerSaveAccess::rows>(data, "MissileController", this, type) &&
           ShipController::save(data, type);
}

bool MissileController::restore(SaveGameData* data)
{
    return data->readChunks("MissileController", this, MissileControllerSaveAccess::rows) &&
           ShipController::restore(data);
}

bool MineController::save(SaveGameData* data, SaveType type)
{
    // No rows are passed, as a mine adds no fields to the ship controller.
    return data->saveChunks("MineController", this, type) && ShipController::save(data, type);
}

bool MineController::restore(SaveGameData* data)
{
    return data->readChunks("MineController", this) && ShipController::restore(data);
}
