// Whom this edition's modifier effects reach: the carrier alone, or the ships of a relation to the
// carrier's owner within a sphere, searched through the universe's radius request; a carrier with
// a cache searches only on its refresh ticks and reaches the cached ships in between.
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Whom each sphere influence reaches: the owner relations (own 1, allied 2, enemy 4, as the
// universe's radius request takes them), the lists searched (awake ships 1, sleeping ships 2) and
// whether the carrier itself is left out.
struct Reach {
    uint32_t relations;
    uint32_t lists;
    bool withoutCarrier;
};

const Reach* ReachOf(int32_t influence)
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
    const int32_t player = owner != nullptr ? owner->m_playerIndex : -1;
    universe->requestEntsWithinRadius(out, reach->relations, reach->lists, centre, m_radius, player, true);
    if (reach->withoutCarrier)
        out.remove(carrier);
}

void ModifierEffect::apply(Ship* carrier, const vector3& centre, float activity, Selection* cachedTargets) const
{
    if (carrier == nullptr)
        return;
    if (cachedTargets != nullptr) {
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
        if (!modifierRefreshesOn(carrier->getEntID().getNumberPartOfID(), frame)) {
            ApplyToShips(*this, *cachedTargets, activity);
            return;
        }
        findTargets(carrier, centre, *cachedTargets);
        ApplyToShips(*this, *cachedTargets, activity);
        return;
    }
    // Working set only: it is dropped before anything can die.
    Selection targets(1u << SF_Unwatched);
    findTargets(carrier, centre, targets);
    ApplyToShips(*this, targets, activity);
}
