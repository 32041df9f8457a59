// How the legacy modifier effects reach a sphere of ships: the awake ships (and, for the
// sleeping-enemy influence, the sleeping ones after them) through the universe's filter, by the
// owner relations of the influence. An effect on the carrier alone keeps no cache: a nebula
// applies its effects for each ship inside through one cache, so a cached carrier would be the
// last ship of the last search and not the ship at hand.
#include "Source/Engine/Modifiers/ModifierReach.h"

#include <vector>

#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"

namespace {

// The owner relations of the universe's filter, whether the sleeping ships are searched too, and
// whether the carrier itself is left out.
struct Reach {
    uint32_t relations;
    bool sleepingToo;
    bool withoutCarrier;
};

const Reach& ReachOf(int32_t influence)
{
    static const Reach kReach[] = {
        {UFB_Own | UFB_Allied | UFB_Enemy, false, false},  // everybody
        {UFB_Own | UFB_Allied, false, false},              // own and allied
        {UFB_Enemy, false, false},                         // enemies
        {UFB_Own | UFB_Allied | UFB_Enemy, false, true},   // everybody else
        {UFB_Own | UFB_Allied, false, true},               // own and allied but the carrier
        {UFB_Enemy, true, true},                           // enemies, asleep or awake
    };
    return kReach[influence - ALLSHIPSWITHINRADIUS];
}

}  // namespace

void modifierSphereTargets(int32_t influence, Ship* carrier, int32_t playerIndex, const vector3& centre, float radius,
                           Selection& out)
{
    const Reach& reach = ReachOf(influence);
    std::vector<Ent*> found;
    universe->filterEntsWithinRadius(universe->getAwakeEntsOfType(EntType::Ship), found, reach.relations, centre,
                                     radius * radius, playerIndex, true);
    if (reach.sleepingToo)
        universe->filterEntsWithinRadius(universe->getSleepingEntsOfType(EntType::Ship), found, reach.relations,
                                         centre, radius * radius, playerIndex, true);
    for (Ent* ent : found) {
        if (!(reach.withoutCarrier && ent == carrier))
            out.push_back(ent);
    }
}

bool modifierCachesTargets(int32_t influence) { return influence != THISSHIPONLY; }
