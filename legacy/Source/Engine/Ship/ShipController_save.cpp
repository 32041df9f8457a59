// The legacy controllers' records. The thruster law's part holds the stop distance, the nine
// limits, the descent pitch, the banking amount and the enabled flag (not the body's frame: each
// step takes it afresh from the body); the ship controller's part follows it in a saved game's
// order, the maneuver's finished mark in one byte.
#include "Source/Engine/Ship/ShipController.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

struct AdvRigidBodyControllerSaveAccess {
    static const SaveData rows[13];
};

#define LEGACY_LIMIT(member) SaveRow::Plain(#member, QV_SAVE_OFFSET(AdvRigidBodyController, member), 4, 1, SDF_Determ)
constexpr SaveData AdvRigidBodyControllerSaveAccess::rows[13] = {
    LEGACY_LIMIT(m_maxStopDistance),
    LEGACY_LIMIT(m_thrusterAccel),
    LEGACY_LIMIT(m_mainEngineAccel),
    LEGACY_LIMIT(m_rotationAccel),
    LEGACY_LIMIT(m_thrusterBrake),
    LEGACY_LIMIT(m_mainEngineBrake),
    LEGACY_LIMIT(m_rotationBrake),
    LEGACY_LIMIT(m_thrusterMaxSpeed),
    LEGACY_LIMIT(m_mainEngineMaxSpeed),
    LEGACY_LIMIT(m_rotationMaxSpeed),
    LEGACY_LIMIT(m_descendPitch),
    LEGACY_LIMIT(m_maxBankingAmount),
    SaveRow::Plain("m_enabled", QV_SAVE_OFFSET(AdvRigidBodyController, m_enabled), 1, 1, SDF_Determ),
};
#undef LEGACY_LIMIT

struct ShipControllerSaveAccess {
    static const SaveData rows[22];
};

// Member, element size and count.
#define LEGACY_FIELD(member, size, count) \
    SaveRow::Plain(#member, QV_SAVE_OFFSET(ShipController, member), size, count, SDF_Determ)
#define LEGACY_POINT(member) SaveRow::Embedded<DynamicPoint>(#member, QV_SAVE_OFFSET(ShipController, member), 1, SDF_Determ)
constexpr SaveData ShipControllerSaveAccess::rows[22] = {
    LEGACY_POINT(m_finalGoal),
    LEGACY_FIELD(m_pointToBehaviour, 4, 1),
    LEGACY_POINT(m_pointToTarget),
    LEGACY_FIELD(m_positionEpsilonSqr, 4, 1),
    LEGACY_FIELD(m_forwardEpsilon, 4, 1),
    LEGACY_FIELD(m_upEpsilon, 4, 1),
    LEGACY_FIELD(m_thrusterUsage, 4, 1),
    LEGACY_FIELD(m_angleToTarget, 4, 1),
    LEGACY_FIELD(m_maxSpeed, 4, 1),
    LEGACY_FIELD(m_stopAtGoal, 1, 1),
    LEGACY_FIELD(m_flyStraighToTarget, 1, 1),
    LEGACY_FIELD(m_useMaxSpeed, 1, 1),
    LEGACY_FIELD(m_enforceMaximumAngles, 1, 1),
    LEGACY_FIELD(m_movementState, 4, 1),
    // A flag of 0 or 1 here (the shared member is wider): its low byte on the little-endian image,
    // and a restore leaves the constructed zero above it.
    LEGACY_FIELD(m_flightManeuverFinished, 1, 1),
    LEGACY_FIELD(m_flightManeuverID, 4, 1),
    LEGACY_FIELD(m_flightManeuverCurrentPoint, 4, 1),
    LEGACY_FIELD(m_flightManeuverTimeCurrentPoint, 4, 1),
    LEGACY_FIELD(m_flightManeuverSpace, 4, 9),
    LEGACY_FIELD(m_flightManeuverPreDelay, 4, 1),
    LEGACY_FIELD(m_avoidExtent, 4, 3),
    LEGACY_FIELD(m_avoidanceTurnsCount, 4, 1),
};
#undef LEGACY_POINT
#undef LEGACY_FIELD

bool AdvRigidBodyController::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<AdvRigidBodyControllerSaveAccess::rows>(data, "AdvRigidBodyController", this, type) &&
           RigidBodyController::save(data, type);
}

bool AdvRigidBodyController::restore(SaveGameData* data)
{
    return data->readChunks("AdvRigidBodyController", this, AdvRigidBodyControllerSaveAccess::rows) &&
           RigidBodyController::restore(data);
}

bool ShipController::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ShipControllerSaveAccess::rows>(data, "ShipController", this, type) &&
           AdvRigidBodyController::save(data, type);
}

bool ShipController::restore(SaveGameData* data)
{
    return data->readChunks("ShipController", this, ShipControllerSaveAccess::rows) &&
           AdvRigidBodyController::restore(data);
}
