// The controllers' saved records: the limits of the thruster law, then the goal, the pointing
// wishes, the tolerances and the maneuver being flown.
#include "Source/Engine/Ship/ShipController.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

#define ADV_ROW(member, size) SaveRow::Plain(#member, QV_SAVE_OFFSET(AdvRigidBodyController, member), size, 1, SDF_Determ)

struct AdvRigidBodyControllerSaveAccess {
    static const SaveData rows[14];
};

constexpr SaveData AdvRigidBodyControllerSaveAccess::rows[14] = {
    ADV_ROW(m_maxStopDistance, 4),  ADV_ROW(m_thrusterAccel, 4),     ADV_ROW(m_mainEngineAccel, 4),
    ADV_ROW(m_rotationAccel, 4),    ADV_ROW(m_thrusterBrake, 4),     ADV_ROW(m_mainEngineBrake, 4),
    ADV_ROW(m_rotationBrake, 4),    ADV_ROW(m_thrusterMaxSpeed, 4),  ADV_ROW(m_mainEngineMaxSpeed, 4),
    ADV_ROW(m_rotationMaxSpeed, 4), ADV_ROW(m_descendPitch, 4),      ADV_ROW(m_maxBankingAmount, 4),
    ADV_ROW(m_enabled, 1),
    // The body's frame as the last step saw it: the obstacles gathered at the end of a tick are
    // measured in it, so a game saved between ticks must give it back. (A save without it restores
    // the identity, as before.)
    SaveRow::Plain("m_coordSys", QV_SAVE_OFFSET(AdvRigidBodyController, m_coordSys), 4, 9, SDF_Determ),
};

#undef ADV_ROW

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

#define SC_ROW(member, size, count) \
    SaveRow::Plain(#member, QV_SAVE_OFFSET(ShipController, member), size, count, SDF_Determ)

struct ShipControllerSaveAccess {
    static const SaveData rows[22];
};

constexpr SaveData ShipControllerSaveAccess::rows[22] = {
    SaveRow::Embedded<DynamicPoint>("m_finalGoal", QV_SAVE_OFFSET(ShipController, m_finalGoal), 1, SDF_Determ),
    SC_ROW(m_pointToBehaviour, 4, 1),
    SaveRow::Embedded<DynamicPoint>("m_pointToTarget", QV_SAVE_OFFSET(ShipController, m_pointToTarget), 1,
                                    SDF_Determ),
    SC_ROW(m_positionEpsilonSqr, 4, 1),
    SC_ROW(m_forwardEpsilon, 4, 1),
    SC_ROW(m_upEpsilon, 4, 1),
    SC_ROW(m_thrusterUsage, 4, 1),
    SC_ROW(m_angleToTarget, 4, 1),
    SC_ROW(m_maxSpeed, 4, 1),
    SC_ROW(m_stopAtGoal, 1, 1),
    SC_ROW(m_flyStraighToTarget, 1, 1),
    SC_ROW(m_useMaxSpeed, 1, 1),
    SC_ROW(m_enforceMaximumAngles, 1, 1),
    SC_ROW(m_movementState, 4, 1),
    SC_ROW(m_flightManeuverFinished, 4, 1),
    SC_ROW(m_flightManeuverID, 4, 1),
    SC_ROW(m_flightManeuverCurrentPoint, 4, 1),
    SC_ROW(m_flightManeuverTimeCurrentPoint, 4, 1),
    SC_ROW(m_flightManeuverSpace, 4, 9),
    SC_ROW(m_flightManeuverPreDelay, 4, 1),
    SC_ROW(m_avoidExtent, 4, 3),
    SC_ROW(m_avoidanceTurnsCount, 4, 1),
};

#undef SC_ROW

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
