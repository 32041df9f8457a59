// How the legacy modifier effects reach a sphere of ships: the awake ships (and, for the
// sleeping-enemy influence, the sleeping ones after them) through the universe's filter, by the
// owner relations of the influence. An effect on the carrier alone keeps no cache: a nebula
// applies its effects for each ship inside through one cache, so a cached carrier would be the
// last ship of the last search and not the ship at hand.
#include "Source/Engine/Modifiers/ModifierReach.h"

#include <vector>

#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The owner relations of the universe's filter, whether the sleeping ships are searched too, and
// whether the carrier itself is left out.
struct Reach {
    uint32_t relations;
    bool sleepingToo;
    bool withoutCarrier;
};

const Reach* ReachOf(int32_t influence)
{
    static const Reach kReach[] = {
        {UFB_Own | UFB_Allied | UFB_Enemy, false, false},  // everybody
        {UFB_Own | UFB_Allied, false, false},              // own and allied
        {UFB_Enemy, false, false},                         // enemies
        {UFB_Own | UFB_Allied | UFB_Enemy, false, true},   // everybody else
        {UFB_Own | UFB_Allied, false, true},               // own and allied but the carrier
        {UFB_Enemy, true, true},                           // enemies, asleep or awake
    };
    if (influence < ALLSHIPSWITHINRADIUS || influence > ENEMYSHIPSWITHINRADIUSINCLUDINGSLEEPING)
        return nullptr;
    return &kReach[influence - ALLSHIPSWITHINRADIUS];
}

}  // namespace

void modifierSphereTargets(const ModifierEffect& effect, Ship* carrier, const vector3& centre, Selection& out)
{
    const Reach* reach = ReachOf(effect.m_influence);
    if (reach == nullptr) {
        dbFatalfAux("Unknown Influence type in Modifier Multipliers");
        return;
    }
    if (universe == nullptr)
        return;
    const Player* owner = carrier->getPlayerOwner();
    const int32_t player = owner != nullptr ? owner->getPlayerIndex() : -1;
    const float radiusSquared = effect.m_radius * effect.m_radius;
    std::vector<Ent*> found;
    universe->filterEntsWithinRadius(universe->getAwakeEntsOfType(EntType::Ship), found, reach->relations, centre,
                                     radiusSquared, player, true);
    if (reach->sleepingToo)
        universe->filterEntsWithinRadius(universe->getSleepingEntsOfType(EntType::Ship), found, reach->relations,
                                         centre, radiusSquared, player, true);
    for (Ent* ent : found) {
        if (!(reach->withoutCarrier && ent == carrier))
            out.push_back(ent);
    }
}

bool modifierCachesTargets(int32_t influence) { return influence != THISSHIPONLY; }
