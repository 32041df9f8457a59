// A selection made from squadrons: their lead ships. Each edition has its own.
#include "Source/Engine/Selection.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"

void Selection::convert(const SquadronList& squadrons)
{
    clear();
    for (Squadron* squadron : squadrons) {
        if (Ship* ship = squadron->getLeadShip())
            push_back(ship);
    }
}
