// Which ships of the squadrons inside a legacy nebula group take its multipliers and abilities:
// every living ship of every squadron that still exists, squadrons in id order, ships in the
// squadron's order. The group's first nebula speaks for its type.
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

void NebulaGroup::applyMultipliersAndAbilities()
{
    Nebula* lead = first();
    if (lead == nullptr || universe == nullptr)
        return;
    for (const auto& entry : m_squadronsInside) {
        Squadron* squadron = universe->findSquadron(entry.first);
        if (squadron == nullptr)
            continue;
        for (Ship* ship : squadron->getShips()) {
            if (ship != nullptr && !ship->isDead())
                lead->applyMultipliersAndAbilities(ship);
        }
    }
}
