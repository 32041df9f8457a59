// The fog of war's spotting pass, both editions': its candidates are the awake ships, resources
// and subsystems the player has not fully seen yet, in the awake list's order, and the missiles
// fired without a target; the ships that look for them are each edition's (FogOfWar_spotters.cpp),
// the ranges they look within FogOfWar_ranges.cpp's.
#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"

void FogOfWar::doSpottingForPlayer(uint32_t player)
{
    s_candidates.clear();
    for (Ent* ent : universe->getAwakeEnts()) {
        switch (ent->getEntType()) {
        case EntType::Ship:
        case EntType::Asteroid:
        case EntType::Salvage:
        case EntType::SubSystem:
            if (ent->getVisibility().getVisibility(player) < VisFull)
                s_candidates.push_back(ent);
            break;
        case EntType::Missile:
            if (static_cast<Missile*>(ent)->createdWithoutTarget())
                s_candidates.push_back(ent);
            break;
        default:
            break;
        }
    }
    spotFromSharersShips(player);
}
