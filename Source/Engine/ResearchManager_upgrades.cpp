// The completed research's upgrades given to a ship that joins the player.
#include "Source/Engine/ResearchManager.h"

#include "Source/Engine/StandIn.h"

// stand-in: none
void ResearchManager::ApplyAllUpgradesToShip(Ship* ship)
{
    StandIn::record("ResearchManager::ApplyAllUpgradesToShip");
    if (ship == nullptr)
        return;
    // Items without an upgrade have nothing to give.
    for (ResearchData* item : m_DoneResearch) {
        if (item->m_UpgradeType != ResearchData::NoUpgrade)
            item->ApplyUpgradeToShip(ship);
    }
}
