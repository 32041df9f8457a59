/*
 * Small helpers over entity groups and squadrons for the script libraries. Lookups accept missing
 * input and answer null, -1, false or an empty text, so calls can be chained without checks
 * between them: ShipOf takes what a list holds, and OwnerIndex and TypeName take a null squadron.
 * The one state kept between calls is the parsed type list in TypeListIds.
 */
#include "Source/Saga/GroupLibrarySupport.h"

#include <strings.h>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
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

// A missing universe and a null name are traced like an unknown group, since FindQuiet answers
// null for all three.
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
    // Only the pointers are copied; the squadrons stay the group's.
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

// Null matches nothing, not even another null.
bool SameText(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

const char* TypeName(const Squadron* squadron)
{
    const Ship* ship = ShipOf(squadron);
    return ship != nullptr && ship->getStatic() != nullptr ? ship->getStatic()->name.c_str() : "";
}

// The pieces of a comma-separated list (no empty piece between two commas), leading spaces dropped.
std::vector<std::string> ListPieces(const char* list)
{
    std::vector<std::string> out;
    const std::string text = list != nullptr ? list : "";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        // Two commas side by side give end == start and no piece. "a, b,,c" yields "a", "b" and
        // "c".
        if (end > start) {
            std::string piece = text.substr(start, end - start);
            const size_t first = piece.find_first_not_of(' ');
            // A piece of spaces alone is kept as an empty text: "a, ,b" gives three pieces.
            out.push_back(first == std::string::npos ? std::string() : piece.substr(first));
        }
        start = end + 1;
    }
    return out;
}

const std::vector<uint32_t>& TypeListIds(const char* list)
{
    // The type list last parsed and its identifiers.
    struct TypeListCache {
        std::string text;
        std::vector<uint32_t> ids;
    };
    // The returned reference is to this one vector, and a call with another text rewrites it, so
    // finish with one list before asking for the next. The cache starts with empty text and no
    // identifiers, which already is the answer for a null or empty list.
    static TypeListCache cache;
    const char* text = list != nullptr ? list : "";
    // Compares the characters, not the address, so the same text from another buffer still finds
    // the cache.
    if (cache.text != text) {
        cache.text = text;
        cache.ids.clear();
        for (const std::string& piece : ListPieces(list))
            cache.ids.push_back(Qv2Identify::GetEntStaticId(piece));
    }
    return cache.ids;
}

vector3 MeanAwayFromOrigin(const std::vector<vector3>& positions)
{
    vector3 sum = vector3::zero;
    int count = 0;
    for (const vector3& p : positions) {
        // Squared length against 1 squared, which saves the root; a position exactly 1 unit away
        // is left out. For (0,0,0), (10,0,0) and (20,0,0) the count is 2 and the mean (15,0,0).
        if (p.x * p.x + p.y * p.y + p.z * p.z > 1.0f) {
            sum = sum + p;
            ++count;
        }
    }
    // Without this the division below would be by zero.
    if (count == 0)
        return vector3::zero;
    const float inverse = 1.0f / static_cast<float>(count);
    return vector3(sum.x * inverse, sum.y * inverse, sum.z * inverse);
}

}  // namespace GroupLibrary
