// The carrier a dock command works with, as every dock command keeps it: set with the hold told
// that the squadron heads for it, and the carrier's live path the command has chosen.
#include "Source/Engine/DockCommand.h"

#include "Source/Engine/DockPath.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"

void DockCommand::setDockWithShip(const EntID& carrier)
{
    m_dockWith = carrier;
    Ship* ship = carrier.getShipPtr();
    Squadron* squadron = getSquadron();
    if (squadron != nullptr && ship != nullptr && ship->getShipHold() != nullptr)
        ship->getShipHold()->m_squadsInterestedInDocking.push_back(squadron);
}

DockPath* DockCommand::getDockPath() const
{
    const Ship* carrier = m_dockWith.getShipPtr();
    if (carrier == nullptr || carrier->getShipHold() == nullptr || m_dockPathID < 0)
        return nullptr;
    return carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(m_dockPathID));
}
