#include "Source/Engine/LaunchCommand.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"

bool LaunchCommand::update(float dt)
{
    m_elapsed += dt;
    if (m_elapsed < m_launchDelay)
        return true;
    Ship* carrier = m_launchFrom.getShipPtr();
    if (carrier != nullptr && carrier->getShipHold() != nullptr)
        carrier->getShipHold()->removeLaunchingSquadronFromHold(m_squadron);
    if (m_squadron != nullptr && m_squadron->m_ship != nullptr)
        m_squadron->m_ship->handleLaunch();
    return false;
}

DockPath* LaunchCommand::getDockPath() const
{
    const Ship* carrier = m_launchFrom.getShipPtr();
    if (carrier == nullptr || carrier->getShipHold() == nullptr || m_launchPathID < 0)
        return nullptr;
    return carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(m_launchPathID));
}
