#include "Source/Engine/LaunchCommand.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"

namespace {

const SaveData kRows[6] = {
    SaveRow::Kind("m_launchFrom", QV_SAVE_OFFSET(LaunchCommand, m_launchFrom), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_inactiveAfterLaunch", QV_SAVE_OFFSET(LaunchCommand, m_inactiveAfterLaunch), 1, 1, SDF_Determ),
    SaveRow::Plain("m_launchDelay", QV_SAVE_OFFSET(LaunchCommand, m_launchDelay), 4, 1, SDF_Determ),
    SaveRow::Plain("m_elapsed", QV_SAVE_OFFSET(LaunchCommand, m_elapsed), 4, 1, SDF_Determ),
    SaveRow::Plain("m_launchPathID", QV_SAVE_OFFSET(LaunchCommand, m_launchPathID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_launched", QV_SAVE_OFFSET(LaunchCommand, m_launched), 1, 1, SDF_Determ),
};

}  // namespace

bool LaunchCommand::update(float dt)
{
    if (m_launched)
        return false;
    m_elapsed += dt;
    if (m_elapsed < m_launchDelay)
        return true;
    Ship* carrier = m_launchFrom.getShipPtr();
    if (carrier != nullptr && carrier->getShipHold() != nullptr)
        carrier->getShipHold()->removeLaunchingSquadronFromHold(m_pSquadron);
    if (m_pSquadron != nullptr) {
        // Out of the hold the squadron is awake again (a ship parked on a latch path never slept).
        m_pSquadron->rouseSquadronOnly();
        if (m_pSquadron->m_formation != nullptr && m_pSquadron->m_formation->isSleeping())
            m_pSquadron->rouseFormation(m_pSquadron->m_formation);
        if (m_pSquadron->m_ship != nullptr)
            m_pSquadron->m_ship->handleLaunch();
    }
    m_launched = true;
    return false;
}

DockPath* LaunchCommand::getDockPath() const
{
    const Ship* carrier = m_launchFrom.getShipPtr();
    if (carrier == nullptr || carrier->getShipHold() == nullptr || m_launchPathID < 0)
        return nullptr;
    return carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(m_launchPathID));
}

bool LaunchCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "LaunchCommand", kRows); }

bool LaunchCommand::restore(SaveGameData* data) { return restoreWith(data, "LaunchCommand", kRows); }
