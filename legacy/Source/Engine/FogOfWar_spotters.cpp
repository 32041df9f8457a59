// The spotting pass's lookers in the legacy edition: the lead ship of every formation of every
// awake squadron of each living player sharing the player's vision (a legacy squadron flies one
// formation or more), in player, squadron and formation order, while candidates remain.
#include "Source/Engine/Alliance.h"
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

void FogOfWar::spotFromSharersShips(uint32_t player)
{
    const Alliance& alliance = *Alliance::instance();
    for (uint32_t j = 0; j < universe->getPlayerCount(); ++j) {
        const Player* sharer = universe->getPlayer(static_cast<int32_t>(j));
        if (sharer == nullptr || !sharer->isAlive() || !alliance.getSharedVision(player, j))
            continue;
        for (const Squadron* squadron : sharer->m_ownedSquadrons) {
            if (squadron == nullptr)
                continue;
            for (const Formation* formation : squadron->getFormations()) {
                if (s_candidates.empty())
                    return;
                if (Ship* lead = formation->getLeadShip())
                    doShipVisibility(player, lead);
            }
        }
    }
}
