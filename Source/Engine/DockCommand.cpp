#include "Source/Engine/DockCommand.h"

#include "Source/Engine/MadState.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"

namespace {

// Animation state of a ship sitting docked.
constexpr int32_t kMadStateDocked = 24;
constexpr int32_t kOriginInternal = 1;

}  // namespace

DockCommand::DockCommand(Squadron* squadron, const EntID& dockWith, bool stayDocked, int32_t origin, bool stopAtShip,
                         bool ignoreAllegiance, bool orderedToSpecificShip, int32_t dockPathFailCount)
    : Command(COMMAND_Dock),
      m_squadron(squadron),
      m_stayDocked(stayDocked),
      m_stopAtShip(stopAtShip),
      m_ignoreAllegiance(ignoreAllegiance),
      m_orderedToDockWithSpecificShip(false),
      m_dockPathFailCount(dockPathFailCount)
{
    setDockWithShip(dockWith);
    m_orderedToDockWithSpecificShip =
        orderedToSpecificShip || (origin != kOriginInternal && dockWith.getEntPtr() != nullptr);
    if (squadron != nullptr && squadron->m_strikeGroupMember != nullptr)
        squadron->m_strikeGroupMember->m_flags &= ~StrikeGroupMember::InCarrier;
}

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
    if (m_squadron != nullptr && ship != nullptr && ship->getShipHold() != nullptr)
        ship->getShipHold()->m_squadsInterestedInDocking.push_back(m_squadron);
}

void DockCommand::setAsDocked(bool putInHold)
{
    if (m_dockState != 0)
        return;
    m_instaDock = true;
    if (m_squadron != nullptr && m_squadron->m_ship != nullptr && m_squadron->m_ship->getMadState() != nullptr)
        m_squadron->m_ship->getMadState()->setState(kMadStateDocked);
    m_dockState = putInHold ? DOCKSTATE_PutInHold : DOCKSTATE_Docked;
}

bool DockCommand::update(float dt)
{
    m_launchTime -= dt;
    if (m_dockState == DOCKSTATE_PutInHold) {
        m_dockState = DOCKSTATE_Docked;
        Ship* carrier = getDockWithShip();
        if (carrier != nullptr && carrier->getShipHold() != nullptr && m_squadron != nullptr)
            carrier->getShipHold()->addToHold(m_squadron);
    }
    return true;
}

// stand-in: qv_orders
Ent* DockCommand::getClosestShipToDockWith(Ship*, int32_t, bool, int32_t)
{
    StandIn::record("DockCommand::getClosestShipToDockWith");
    return nullptr;
}
