// Whom the legacy modifier effects reach. An effect on the carrier alone reaches the carrier it is
// applied for, every time: a nebula applies its effects for each ship inside through one cache, so
// a cached "carrier" would be the last ship of the last search and not the ship at hand. A sphere
// effect searches the awake (and, for the sleeping-enemy influence, the sleeping) ships through the
// universe's filter on its carrier's refresh ticks and reaches the cached ships in between.
#include <vector>

#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Whom each sphere influence reaches: the owner relations of the universe's filter, whether the
// sleeping ships are searched after the awake ones, and whether the carrier itself is left out.
struct Reach {
    uint32_t relations;
    bool sleepingToo;
    bool withoutCarrier;
};

const Reach* ReachOf(int32_t influence)
{
    static const Reach kReach[] = {
        {UFB_Own | UFB_Allied | UFB_Enemy, false, false},  // all within radius
        {UFB_Own | UFB_Allied, false, false},              // own (and allied)
        {UFB_Enemy, false, false},                         // enemies
        {UFB_Own | UFB_Allied | UFB_Enemy, false, true},   // all but the carrier
        {UFB_Own | UFB_Allied, false, true},               // own but the carrier
        {UFB_Enemy, true, true},                           // enemies, sleeping ones as well
    };
    if (influence < ALLSHIPSWITHINRADIUS || influence > ENEMYSHIPSWITHINRADIUSINCLUDINGSLEEPING)
        return nullptr;
    return &kReach[influence - ALLSHIPSWITHINRADIUS];
}

void ApplyToShips(const ModifierEffect& effect, const Selection& targets, float activity)
{
    for (uint32_t i = 0; i < targets.count(); ++i) {
        if (Ship* ship = targets[i]->getShipPtr())
            effect.applyEffectTo(ship, activity);
    }
}

}  // namespace

void ModifierEffect::findTargets(Ship* carrier, const vector3& centre, Selection& out) const
{
    out.clear();
    if (carrier == nullptr)
        return;
    if (m_influence == THISSHIPONLY) {
        out.push_back(carrier);
        return;
    }
    const Reach* reach = ReachOf(m_influence);
    if (reach == nullptr) {
        dbFatalfAux("Unknown Influence type in Modifier Multipliers");
        return;
    }
    if (universe == nullptr)
        return;
    const Player* owner = carrier->getPlayerOwner();
    const int32_t player = owner != nullptr ? owner->getPlayerIndex() : -1;
    std::vector<Ent*> found;
    const float radiusSquared = m_radius * m_radius;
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

void ModifierEffect::apply(Ship* carrier, const vector3& centre, float activity, Selection* cachedTargets) const
{
    if (carrier == nullptr)
        return;
    if (m_influence == THISSHIPONLY) {
        applyEffectTo(carrier, activity);
        return;
    }
    if (cachedTargets != nullptr) {
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
        if (modifierRefreshesOn(carrier->getEntID().getNumberPartOfID(), frame))
            findTargets(carrier, centre, *cachedTargets);
        ApplyToShips(*this, *cachedTargets, activity);
        return;
    }
    // Working set only: it is dropped before anything can die.
    Selection targets(1u << SF_Unwatched);
    findTargets(carrier, centre, targets);
    ApplyToShips(*this, targets, activity);
}
