// Which ships of the squadrons inside a nebula group take its multipliers and abilities: in this
// edition, the lead ship of each squadron that still exists.
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

void NebulaGroup::applyMultipliersAndAbilities()
{
    Nebula* lead = first();
    if (lead == nullptr || universe == nullptr)
        return;
    for (const auto& entry : m_squadronsInside) {
        Squadron* squadron = universe->findSquadron(entry.first);
        Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (ship != nullptr)
            lead->applyMultipliersAndAbilities(ship);
    }
}
