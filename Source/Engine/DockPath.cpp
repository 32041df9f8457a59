/*
 * Holds the run-time state of a carrier's path and takes squadrons off it when a command ends.
 * Whether a path is taken is worked out on each call from its own flag, the flags of linked paths
 * in the owner's hold and the door state in the owner's MadState. Saving and restoring walk the
 * same row tables, which leave out the static info, so that must be set again after a restore.
 * abandonCarrierPath undoes queue place and reservation first, then hands over to
 * releaseSquadronFromCarrier, which also works alone.
 */
#include "Source/Engine/DockPath.h"

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"

namespace {

// Animation states of the doors: open 11 + door, closed 17 + door.
constexpr int32_t kMadStateDockPathClosed = 17;

}  // namespace

struct DockPathSaveRows {
    static const SaveData pathRows[5];
    static const SaveData pointRows[1];
};

// m_staticInfo has no row, so a restored path holds null there until setStaticInfo runs;
// clearReservation and isReserved test for that.
constexpr SaveData DockPathSaveRows::pathRows[5] = {
    SaveRow::Pointers<std::vector<DockPathPoint*>>("m_dockPathPoints", QV_SAVE_OFFSET(DockPath, m_dockPathPoints),
                                                   SDT_VectorPtrs, SDF_Determ),
    // The queue's waiting places are not saved: its post-restore places its squadrons again.
    SaveRow::Embedded<DockQueue>("m_dockQueue", QV_SAVE_OFFSET(DockPath, m_dockQueue), 1, SDF_Determ, true),
    SaveRow::Plain("m_reserved", QV_SAVE_OFFSET(DockPath, m_reserved), 1, 1, SDF_Determ),
    SaveRow::Pointer<Ship>("m_owner", QV_SAVE_OFFSET(DockPath, m_owner), 1, SDF_Determ),
    SaveRow::Kind("m_lastUser", QV_SAVE_OFFSET(DockPath, m_lastUser), SDT_EntID, 1, 4, SDF_Determ),
};

constexpr SaveData DockPathSaveRows::pointRows[1] = {
    SaveRow::Kind("m_busyingShip", QV_SAVE_OFFSET(DockPathPoint, m_busyingShip), SDT_EntID, 1, 4, SDF_Determ),
};

bool DockPathPoint::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<DockPathSaveRows::pointRows>(data, "DockPathPoint", this, type);
}

bool DockPathPoint::restore(SaveGameData* data)
{
    return data->readChunks("DockPathPoint", this, DockPathSaveRows::pointRows);
}

DockPath* DockPath::create(Ship* carrier, const DockPathStatic* info) { return new DockPath(carrier, info); }

DockPath::DockPath(Ship* carrier, const DockPathStatic* info) : SaveObject(true), m_owner(carrier), m_staticInfo(info) {}

DockPath::DockPath(SaveGameData*) : SaveObject(true) {}

DockPath::~DockPath()
{
    // The path owns its points, and its copy operations are deleted, so no second path can delete
    // the same ones.
    for (DockPathPoint* point : m_dockPathPoints)
        delete point;
}

bool DockPath::isDoorClosed() const
{
    // Without an owner or a MadState the answer is false, which callers read as "not closed".
    // m_staticInfo is used unchecked, so callers test it first. Door 2 reads state 17 + 2 = 19.
    const MadState* state = m_owner != nullptr ? m_owner->getMadState() : nullptr;
    return state != nullptr && state->getState(kMadStateDockPathClosed + m_staticInfo->m_doorIndex);
}

void DockPath::clearReservation(int32_t reason)
{
    // isDoorClosed is also false when there is no MadState, so owner and state are tested again
    // before setState.
    if (m_staticInfo != nullptr && m_staticInfo->m_animated && !isDoorClosed() && m_owner != nullptr &&
        m_owner->getMadState() != nullptr) {
        const bool keepOpen =
            m_staticInfo->m_type == PathType_Dock ? m_staticInfo->m_dockKeepOpen : m_staticInfo->m_launchKeepOpen;
        // With reason 0 and a keep-open flag the door stays as it is. isReserved then still
        // answers true, although m_reserved is cleared below, until the closed state is set.
        if (reason == 1 || (reason == 0 && !keepOpen))
            m_owner->getMadState()->setState(kMadStateDockPathClosed + m_staticInfo->m_doorIndex);
    }
    m_reserved = false;
}

bool DockPath::isReserved() const
{
    if (m_staticInfo != nullptr) {
        if (m_staticInfo->m_animated && !isDoorClosed())
            return true;
        const ShipHold* hold = m_owner != nullptr ? m_owner->getShipHold() : nullptr;
        if (hold != nullptr) {
            for (int32_t link : m_staticInfo->m_links) {
                // Negative links are skipped before the cast to unsigned. Only the linked path's
                // own flag is read: calling isReserved on it would recurse without end for two
                // paths linked to each other.
                const DockPath* linked = link >= 0 ? hold->getDockLaunchPath(static_cast<uint32_t>(link)) : nullptr;
                if (linked != nullptr && linked->m_reserved)
                    return true;
            }
        }
    }
    return m_reserved;
}

// A null ship resets the last user to a default EntID.
void DockPath::setLastUser(const Ship* ship) { m_lastUser = ship != nullptr ? ship->getEntID() : EntID(); }

bool DockPath::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<DockPathSaveRows::pathRows>(data, "DockPath", this, type);
}

bool DockPath::restore(SaveGameData* data)
{
    return data->readChunks("DockPath", this, DockPathSaveRows::pathRows);
}

const ShipHoldStatic* holdStaticOf(const Ship* carrier)
{
    const ShipStatic* type = carrier != nullptr ? carrier->getShipStatic() : nullptr;
    return type != nullptr ? type->getShipHoldStatic() : nullptr;
}

void abandonCarrierPath(Ship* carrier, Squadron* squadron, DockPath* path, bool& reserved)
{
    // With either one missing nothing is undone, and `reserved` keeps its value.
    if (carrier == nullptr || squadron == nullptr)
        return;
    if (path != nullptr && path->getDockQueue().isSquadInQueue(squadron))
        path->getDockQueue().removeFromQueue(squadron);
    // Only a reservation made by this command is ended; otherwise another squadron's booking would
    // be lost. Reason 1 closes the door even on a path that normally keeps it open.
    if (reserved && path != nullptr)
        path->clearReservation(1);
    // Cleared also when the path is null, so a repeated call does not end a later booking.
    reserved = false;
    releaseSquadronFromCarrier(carrier, squadron);
}

void releaseSquadronFromCarrier(Ship* carrier, Squadron* squadron)
{
    if (carrier == nullptr || squadron == nullptr)
        return;
    if (carrier->getShipHold() != nullptr)
        carrier->getShipHold()->removeLaunchingSquadronFromHold(squadron);
    Ship* lead = squadron->getLeadShip();
    const LatchManager* latches = carrier->getLatchManager();
    // The hull lets go only of a lead ship it really holds.
    if (lead != nullptr && latches != nullptr && latches->isLatchedToEnt(lead))
        carrier->unLatchObject(lead);
    // The formation is roused only if asleep; the squadron itself is roused in every case, even
    // without a hold or lead ship.
    if (squadron->m_formation != nullptr && squadron->m_formation->isSleeping())
        squadron->rouseFormation(squadron->m_formation);
    squadron->rouseSquadronOnly();
}
