#include "Source/Saga/GroupLibrarySupport.h"

#include <strings.h>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"

namespace GroupLibrary {

ENTGroup* FindQuiet(const char* name)
{
    if (universe == nullptr || name == nullptr)
        return nullptr;
    return universe->getENTGroupManager().getENTGroup(name);
}

ENTGroup* Find(const char* channel, const char* caller, const char* name)
{
    ENTGroup* group = FindQuiet(name);
    if (group == nullptr)
        sagaChannelTracef(channel, "%s: could not find entgroup (%s)", caller, name != nullptr ? name : "");
    return group;
}

Ship* ShipOf(const Squadron* squadron) { return squadron != nullptr ? squadron->getLeadShip() : nullptr; }

int32_t OwnerIndex(const Squadron* squadron)
{
    const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

Ship* FirstShip(const ENTGroup* group)
{
    if (group == nullptr)
        return nullptr;
    for (Squadron* squadron : group->getSquadrons())
        if (Ship* ship = ShipOf(squadron))
            return ship;
    return nullptr;
}

void ShipsOf(const ENTGroup& group, Selection& out)
{
    for (Squadron* squadron : group.getSquadrons())
        if (Ship* ship = ShipOf(squadron))
            out.push_back(ship);
}

std::vector<Squadron*> Members(const ENTGroup& group)
{
    return std::vector<Squadron*>(group.getSquadrons().begin(), group.getSquadrons().end());
}

bool Changeable(const char* channel, const char* caller, const ENTGroup& group)
{
    if (!group.isWrapping())
        return true;
    sagaChannelTracef(channel, "%s: entgroup (%s) holds a player's own ships and is not changed", caller,
               group.getName().c_str());
    return false;
}

bool SameText(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

const char* TypeName(const Squadron* squadron)
{
    const Ship* ship = ShipOf(squadron);
    return ship != nullptr && ship->getStatic() != nullptr ? ship->getStatic()->name.c_str() : "";
}

}  // namespace GroupLibrary
