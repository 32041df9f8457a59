// The legacy live path: its booking, its door, its record and restoring construction.
#include "Source/Engine/DockPath.h"

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"

namespace {

// A carrier without animation states has no door to wait for. The carrier shows one state at a
// time and other commands set theirs (an idle carrier shows "Launched"), so the door counts as
// open only while the carrier shows it open: anything else would keep an idle carrier's animated
// paths booked for ever.
bool DoorShut(const Ship* carrier)
{
    const MadState* mad = carrier != nullptr ? carrier->getMadState() : nullptr;
    return mad == nullptr || mad->getState() != MADSTATE_DockPathOpen;
}

}  // namespace

struct DockPathSaveRows {
    static constexpr SaveData rows[] = {
        // The queue's waiting places are not saved: its post-restore places its squadrons again.
        SaveRow::Embedded<DockQueue>("m_dockQueue", QV_SAVE_OFFSET(DockPath, m_dockQueue), 1, SDF_Determ, true),
        SaveRow::Plain("m_reserved", QV_SAVE_OFFSET(DockPath, m_reserved), 1, 1, SDF_Determ),
        SaveRow::Pointer<Ship>("m_owner", QV_SAVE_OFFSET(DockPath, m_owner), 1, SDF_Determ),
        EntIDSaveRow::Row("m_lastUser", QV_SAVE_OFFSET(DockPath, m_lastUser), SDF_Determ),
    };
};

bool DockPath::reservedByFlagOrLinks() const
{
    if (m_staticInfo != nullptr && !m_staticInfo->m_links.empty()) {
        const ShipHold* hold = m_owner != nullptr ? m_owner->getShipHold() : nullptr;
        if (hold != nullptr) {
            for (int32_t link : m_staticInfo->m_links) {
                const DockPath* linked = link >= 0 ? hold->getDockLaunchPath(static_cast<uint32_t>(link)) : nullptr;
                if (linked != nullptr && linked != this && linked->m_reserved)
                    return true;
            }
        }
    }
    return m_reserved;
}

bool DockPath::isReserved() const
{
    if (m_staticInfo != nullptr && m_staticInfo->m_animated) {
        if (!DoorShut(m_owner))
            return true;
        // One door serves every animated path of the carrier.
        const ShipHold* hold = m_owner != nullptr ? m_owner->getShipHold() : nullptr;
        if (hold != nullptr) {
            for (const DockPath* other : hold->m_dockPaths) {
                if (other != this && other != nullptr && other->m_staticInfo != nullptr &&
                    other->m_staticInfo->m_animated && other->reservedByFlagOrLinks())
                    return true;
            }
        }
    }
    return reservedByFlagOrLinks();
}

void DockPath::clearReservation()
{
    if (m_staticInfo != nullptr && m_staticInfo->m_animated && m_owner != nullptr && m_owner->getMadState() != nullptr &&
        m_owner->getMadState()->getState() != MADSTATE_DockPathClosed)
        m_owner->getMadState()->setState(MADSTATE_DockPathClosed);
    m_reserved = false;
}

bool DockPath::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<DockPathSaveRows::rows>(data, "DockPath", this, type);
}

bool DockPath::restore(SaveGameData* data) { return data->readChunks("DockPath", this, DockPathSaveRows::rows); }
