// The completed research's upgrades given to a ship that joins the player; every ship handed over
// is counted.
#include "Source/Engine/ResearchManager.h"

void ResearchManager::ApplyAllUpgradesToShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    ++m_shipsUpgraded;
    for (ResearchData* item : m_DoneResearch) {
        if (item->m_UpgradeType != ResearchData::NoUpgrade)
            item->ApplyUpgradeToShip(ship);
    }
}
