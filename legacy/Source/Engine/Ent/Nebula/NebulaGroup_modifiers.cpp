// Which ships of a squadron inside a legacy nebula group take its multipliers and abilities: every
// living ship, in the squadron's order.
#include "Source/Engine/Ent/Nebula/NebulaSquadronModifiers.h"

#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

void nebulaModifiersReachSquadron(Nebula& lead, Squadron& squadron)
{
    for (Ship* ship : squadron.getShips()) {
        if (ship != nullptr && !ship->isDead())
            lead.applyMultipliersAndAbilities(ship);
    }
}
