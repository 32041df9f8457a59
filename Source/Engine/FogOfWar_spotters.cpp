// The spotting pass's lookers in this edition: the lead ship of each owned squadron of every living
// player sharing the player's vision, in player and squadron order, while candidates remain.
#include "Source/Engine/Alliance.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"

void FogOfWar::spotFromSharersShips(uint32_t player)
{
    const uint32_t players = universe->getPlayerCount();
    for (uint32_t j = 0; j < players && !s_candidates.empty(); ++j) {
        const Player* spotter = universe->getPlayer(static_cast<int32_t>(j));
        if (spotter == nullptr || !spotter->m_playerAlive || !Alliance::instance()->getSharedVision(player, j))
            continue;
        const SquadronList& squadrons = spotter->m_ownedSquadrons;
        for (size_t i = 0; i < squadrons.size() && !s_candidates.empty(); ++i) {
            Ship* ship = squadrons[i]->getLeadShip();
            if (ship != nullptr)
                doShipVisibility(player, ship);
        }
    }
}
