// Which ships of a squadron inside a nebula group take its multipliers and abilities: in this
// edition, the squadron's lead ship.
#include "Source/Engine/Ent/Nebula/NebulaSquadronModifiers.h"

#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Squadron.h"

void nebulaModifiersReachSquadron(Nebula& lead, Squadron& squadron)
{
    if (Ship* ship = squadron.getLeadShip())
        lead.applyMultipliersAndAbilities(ship);
}
