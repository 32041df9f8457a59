// How this edition's modifier effects reach a sphere of ships: through the universe's radius
// request, by the owner relations and ship lists of the influence. Every influence keeps its
// carrier's cache between searches.
#include "Source/Engine/Modifiers/ModifierReach.h"

#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"

namespace {

// Whom each sphere influence reaches: the owner relations (own 1, allied 2, enemy 4, as the
// universe's radius request takes them), the lists searched (awake ships 1, sleeping ships 2) and
// whether the carrier itself is left out.
struct Reach {
    uint32_t relations;
    uint32_t lists;
    bool withoutCarrier;
};

const Reach& ReachOf(int32_t influence)
{
    static const Reach kReach[] = {
        {Universe::QF_Own | Universe::QF_Allied | Universe::QF_Enemy, 0x1, false},  // all within radius
        {Universe::QF_Own | Universe::QF_Allied, 0x1, false},                       // own (and allied)
        {Universe::QF_Enemy, 0x1, false},                                           // enemies
        {Universe::QF_Own | Universe::QF_Allied | Universe::QF_Enemy, 0x1, true},   // all but the carrier
        // Every player is allied with itself, so the allied relation alone takes the own ships.
        {Universe::QF_Allied, 0x1, true},
        {Universe::QF_Enemy, 0x1 | 0x2, true},  // enemies, sleeping ones as well
    };
    return kReach[influence - ALLSHIPSWITHINRADIUS];
}

}  // namespace

void modifierSphereTargets(int32_t influence, Ship* carrier, int32_t playerIndex, const vector3& centre, float radius,
                           Selection& out)
{
    const Reach& reach = ReachOf(influence);
    universe->requestEntsWithinRadius(out, reach.relations, reach.lists, centre, radius, playerIndex, true);
    if (reach.withoutCarrier)
        out.remove(carrier);
}

bool modifierCachesTargets(int32_t) { return true; }
