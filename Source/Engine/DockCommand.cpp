#include "Source/Engine/DockCommand.h"

#include "Source/Engine/MadState.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"

namespace {

// Animation state of a ship sitting docked.
constexpr int32_t kMadStateDocked = 24;

const SaveData kRows[10] = {
    SaveRow::Kind("m_dockWith", QV_SAVE_OFFSET(DockCommand, m_dockWith), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_dockState", QV_SAVE_OFFSET(DockCommand, m_dockState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_dockPathID", QV_SAVE_OFFSET(DockCommand, m_dockPathID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_launchTime", QV_SAVE_OFFSET(DockCommand, m_launchTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_stayDocked", QV_SAVE_OFFSET(DockCommand, m_stayDocked), 1, 1, SDF_Determ),
    SaveRow::Plain("m_stopAtShip", QV_SAVE_OFFSET(DockCommand, m_stopAtShip), 1, 1, SDF_Determ),
    SaveRow::Plain("m_ignoreAllegiance", QV_SAVE_OFFSET(DockCommand, m_ignoreAllegiance), 1, 1, SDF_Determ),
    SaveRow::Plain("m_orderedToDockWithSpecificShip", QV_SAVE_OFFSET(DockCommand, m_orderedToDockWithSpecificShip), 1,
                   1, SDF_Determ),
    SaveRow::Plain("m_dockPathFailCount", QV_SAVE_OFFSET(DockCommand, m_dockPathFailCount), 4, 1, SDF_Determ),
    SaveRow::Plain("m_instaDock", QV_SAVE_OFFSET(DockCommand, m_instaDock), 1, 1, SDF_Determ),
};

// Whether another squadron of the squadron's batch is in the final approach of a dock.
bool BatchMateInFinalApproach(const Squadron* squadron)
{
    const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    if (batch == nullptr)
        return false;
    for (uint32_t i = 0; i < batch->m_count; ++i) {
        const Ship* ship = batch->m_ships[i];
        const Squadron* mate = ship != nullptr ? ship->getSquadron() : nullptr;
        if (mate == nullptr || mate == squadron)
            continue;
        const auto* dock = static_cast<const DockCommand*>(mate->tryToGetCommand(COMMAND_Dock));
        if (dock != nullptr && dock->m_dockState >= 7 && dock->m_dockState <= 13)
            return true;
    }
    return false;
}

}  // namespace

DockCommand::DockCommand(Squadron* squadron, const EntID& dockWith, bool stayDocked, CommandOrigin origin,
                         bool stopAtShip, bool ignoreAllegiance, bool orderedToSpecificShip, int32_t dockPathFailCount)
    : Command(squadron, origin),
      m_stayDocked(stayDocked),
      m_stopAtShip(stopAtShip),
      m_ignoreAllegiance(ignoreAllegiance),
      m_orderedToDockWithSpecificShip(false),
      m_dockPathFailCount(dockPathFailCount)
{
    setDockWithShip(dockWith);
    m_orderedToDockWithSpecificShip =
        orderedToSpecificShip || (origin != CO_Internal && dockWith.getEntPtr() != nullptr);
    if (squadron != nullptr && squadron->m_strikeGroupMember != nullptr)
        squadron->m_strikeGroupMember->m_flags &= ~StrikeGroupMember::InCarrier;
}

DockCommand::DockCommand(SaveGameData* data) : Command(data) {}

Ship* DockCommand::getDockWithShip() const { return m_dockWith.getShipPtr(); }

DockPath* DockCommand::getDockPath() const
{
    const Ship* carrier = getDockWithShip();
    if (carrier == nullptr || carrier->getShipHold() == nullptr || m_dockPathID < 0)
        return nullptr;
    return carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(m_dockPathID));
}

void DockCommand::setDockWithShip(const EntID& carrier)
{
    m_dockWith = carrier;
    Ship* ship = carrier.getShipPtr();
    if (m_pSquadron != nullptr && ship != nullptr && ship->getShipHold() != nullptr)
        ship->getShipHold()->m_squadsInterestedInDocking.push_back(m_pSquadron);
}

void DockCommand::setAsDocked(bool putInHold)
{
    if (m_dockState != 0)
        return;
    m_instaDock = true;
    if (m_pSquadron != nullptr && m_pSquadron->m_ship != nullptr && m_pSquadron->m_ship->getMadState() != nullptr)
        m_pSquadron->m_ship->getMadState()->setState(kMadStateDocked);
    m_dockState = putInHold ? DOCKSTATE_PutInHold : DOCKSTATE_Docked;
}

bool DockCommand::update(float dt)
{
    // Without a carrier (none chosen, or gone) there is nothing to dock with: finished.
    if (getDockWithShip() == nullptr)
        return false;
    m_launchTime -= dt;
    if (m_dockState == DOCKSTATE_PutInHold) {
        m_dockState = DOCKSTATE_Docked;
        Ship* carrier = getDockWithShip();
        if (carrier != nullptr && carrier->getShipHold() != nullptr && m_pSquadron != nullptr)
            carrier->getShipHold()->addToHold(m_pSquadron);
    }
    return true;
}

bool DockCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (BatchMateInFinalApproach(m_pSquadron))
        return false;
    if (newType == COMMAND_Dock && newCommand != nullptr) {
        auto* other = static_cast<DockCommand*>(newCommand);
        if (other->m_dockWith == m_dockWith) {
            m_orderedToDockWithSpecificShip = other->m_orderedToDockWithSpecificShip;
            m_stayDocked = other->m_stayDocked;
            return false;
        }
    }
    if (newType == COMMAND_Launch)
        return m_dockState == DOCKSTATE_Docked;
    return m_dockState <= 10;
}

bool DockCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "DockCommand", kRows); }

bool DockCommand::restore(SaveGameData* data) { return restoreWith(data, "DockCommand", kRows); }

// stand-in: qv_orders
Ent* DockCommand::getClosestShipToDockWith(Ship*, int32_t, bool, int32_t)
{
    StandIn::record("DockCommand::getClosestShipToDockWith");
    return nullptr;
}
