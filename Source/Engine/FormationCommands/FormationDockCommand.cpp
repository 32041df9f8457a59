// The records and construction of the formation's dock and launch commands and their flight to one
// point; how they fly a path is FormationDockCommand_flight.cpp.
#include "Source/Engine/FormationCommands/FormationDockCommand.h"

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

// Zero also means "not looked up yet": NeedsToDoPathfinding fills the value in on first use, and
// resetCachedPriority sets it back to zero so the next call looks the family up again.
int32_t FormationLaunchCommand::s_familyDontAvoidOnLaunchPriority = 0;

namespace {

// Lets both constructors take a null carrier: it is stored as a default EntID instead of being
// dereferenced.
EntID IdOf(const Ent* object) { return object != nullptr ? object->getEntID() : EntID(); }

// Each row ties a saved name to a member's offset, its element size and its count:
// m_referencePosition is three elements of 4 bytes. A member whose type changes needs its row
// changed with it.
const SaveData kDockRows[5] = {
    EntIDSaveRow::Row("m_dockWith", QV_SAVE_OFFSET(FormationDockCommand, m_dockWith), SDF_Determ),
    SaveRow::Plain("m_dockPathID", QV_SAVE_OFFSET(FormationDockCommand, m_dockPathID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentDockPointID", QV_SAVE_OFFSET(FormationDockCommand, m_currentDockPointID), 4, 1,
                   SDF_Determ),
    SaveRow::Plain("m_movementState", QV_SAVE_OFFSET(FormationDockCommand, m_movementState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_referencePosition", QV_SAVE_OFFSET(FormationDockCommand, m_referencePosition), 4, 3,
                   SDF_Determ),
};

// The same layout as the dock table, but the offsets are taken in FormationLaunchCommand, so one
// table cannot serve both classes.
const SaveData kLaunchRows[5] = {
    EntIDSaveRow::Row("m_launchFrom", QV_SAVE_OFFSET(FormationLaunchCommand, m_launchFrom), SDF_Determ),
    SaveRow::Plain("m_launchPathID", QV_SAVE_OFFSET(FormationLaunchCommand, m_launchPathID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentLaunchPointID", QV_SAVE_OFFSET(FormationLaunchCommand, m_currentLaunchPointID), 4, 1,
                   SDF_Determ),
    SaveRow::Plain("m_movementState", QV_SAVE_OFFSET(FormationLaunchCommand, m_movementState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_referencePosition", QV_SAVE_OFFSET(FormationLaunchCommand, m_referencePosition), 4, 3,
                   SDF_Determ),
};

}  // namespace

// ---- Dock ----------------------------------------------------------------------------------

FormationDockCommand::FormationDockCommand(Formation* formation, Ship* carrier, uint32_t path)
    : FormationCommand(formation), m_dockWith(IdOf(carrier)), m_dockPathID(path)
{
}

bool FormationDockCommand::save(SaveGameData* data, SaveType type)
{
    // The name and the table must be the same ones restore passes, and the name matches
    // saveToken().
    return saveWith(data, type, "FormationDockCommand", kDockRows);
}

bool FormationDockCommand::restore(SaveGameData* data) { return restoreWith(data, "FormationDockCommand", kDockRows); }

// ---- Path points ---------------------------------------------------------------------------

// The flight to one point of the path, as both commands fly it.
FormationTargetInfo FormationDockCommand::PointTarget(const Ship* carrier, const DockPathPointStatic& point)
{
    FormationTargetInfo target =
        point.m_useRotation
            ? FlyToSpaceObject(carrier, point.m_position, point.m_orientation.GetRow(2), point.m_orientation.GetRow(1))
            : FlyToSpaceObject(carrier, point.m_position);
    // This is a copy: the zero velocity set here reaches the flight only through setDynamicPoint
    // below.
    DynamicPoint still = target.getDynamicPoint();
    still.m_forceZeroVelocity = true;
    still.invalidate();
    target.setDynamicPoint(still);
    target.setDisableFlightManeuvers(true);
    target.setMaxVelocity(point.m_maxSpeed);
    // A speed of zero marks a point to come to rest at. With any other speed, say 20, the
    // formation does not slow down for the point and can run on to the next one.
    target.setSlowDownAtGoal(point.m_maxSpeed == 0.0f);
    target.setMoveInfinitelyClose(true);
    if (point.m_forceBehaviour)
        target.setForceBehaviour(FormationTargetInfo::FB_Close);
    return target;
}

bool FormationDockCommand::Arrived(const Formation* formation, const DockPathPointStatic& point)
{
    // The tolerance is stored squared and is passed on as it is; taking its root or squaring it
    // again would change the arrival distance.
    return formation->finishedMovementGoals(point.m_checkRotation, point.m_toleranceSquared, false);
}

bool FormationDockCommand::ReachPathPoint(Formation* formation, const Ship* carrier, const DockPathPointStatic& point,
                                          int32_t& state, const std::function<void(FormationTargetInfo&)>& adjust)
{
    // The flight is ordered once per point and afterwards merely polled. The target is fixed to
    // the carrier, so it needs no new order when the carrier moves. This call returns false even
    // if the formation is already there, so a point takes at least two calls.
    if (state == 0) {
        FormationTargetInfo target = PointTarget(carrier, point);
        // Set before `adjust` runs, so that the caller's changes have the last word.
        target.setEnforceMaxAngles(!point.m_useRotation);
        if (adjust)
            adjust(target);
        formation->flyTo(target);
        state = 1;
        return false;
    }
    if (!Arrived(formation, point))
        return false;
    // Back to 0 so that the caller, once it has moved its point index on, sets out for the next
    // point on its next call.
    state = 0;
    return true;
}

// ---- Launch --------------------------------------------------------------------------------

FormationLaunchCommand::FormationLaunchCommand(Formation* formation, Ship* carrier, uint32_t path)
    : FormationCommand(formation), m_launchFrom(IdOf(carrier)), m_launchPathID(path)
{
}

bool FormationLaunchCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormationLaunchCommand", kLaunchRows);
}

bool FormationLaunchCommand::restore(SaveGameData* data)
{
    return restoreWith(data, "FormationLaunchCommand", kLaunchRows);
}
