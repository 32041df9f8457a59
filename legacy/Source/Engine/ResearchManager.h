// A legacy player's research as far as the object factory reaches it: the upgrades researched so
// far, applied to each ship a squadron brings. No research script is read yet, so no upgrade is
// researched and a ship is only counted. The research tree, its progress and its save come with
// the legacy players. Game thread only.
#pragma once

#include <cstdint>

class Ship;

// stand-in: qv_players_prevel
class ResearchManager {
public:
    // Sets the ship's permanent multipliers and abilities from the researched upgrades (none yet).
    void ApplyAllUpgradesToShip(Ship* ship)
    {
        if (ship != nullptr)
            ++m_shipsUpgraded;
    }
    // The ships handed to ApplyAllUpgradesToShip so far.
    uint32_t getShipsUpgraded() const { return m_shipsUpgraded; }

private:
    uint32_t m_shipsUpgraded = 0;
};
