// What both editions share of the modifiers: the influence and relation names, the refresh
// period, the targets an effect reaches (the carrier, or a sphere of ships searched on the
// carrier's refresh ticks and cached in between) and its action on each, and the applier. How a
// sphere is searched and which influences keep a cache is each edition's Modifier_reach.cpp; the
// ability names are Modifier_names.cpp.
#include "Source/Engine/Modifiers/Modifier.h"

#include <cctype>
#include <string>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/ModifierReach.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

std::string UpperModifierName(std::string text)
{
    // toupper is only defined for EOF and values that fit an unsigned char, so a negative char has
    // to be cast before the call.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Only the searched name is upper-cased, so the table entries must be upper case already. The
// result is the index plus one, which keeps 0 free for no match: "linear" is found at index 1 and
// gives 2, AR_LINEAR.
int32_t FindModifierName(const std::string& name, const char* const* names, int32_t count)
{
    const std::string key = UpperModifierName(name);
    for (int32_t i = 0; i < count; ++i) {
        if (key == names[i])
            return i + 1;
    }
    return 0;
}

void ApplyToShips(const ModifierEffect& effect, const Selection& targets, float activity)
{
    for (uint32_t i = 0; i < targets.count(); ++i) {
        if (Ship* ship = targets[i]->getShipPtr())
            effect.applyEffectTo(ship, activity);
    }
}

}  // namespace

int32_t getInfluenceTypeFromString(const std::string& name)
{
    // The order must follow InfluenceType, because the position becomes the enum value:
    // OWNSHIPSWITHINRADIUS at index 2 gives 3. A new name also needs the count passed below
    // raised.
    static const char* const kNames[] = {"THISSHIPONLY",
                                         "ALLSHIPSWITHINRADIUS",
                                         "OWNSHIPSWITHINRADIUS",
                                         "ENEMYSHIPSWITHINRADIUS",
                                         "ALLSHIPSWITHINRADIUSEXCLUDINGTHISSHIP",
                                         "OWNSHIPSWITHINRADIUSEXCLUDINGTHISSHIP",
                                         "ENEMYSHIPSWITHINRADIUSINCLUDINGSLEEPING"};
    return FindModifierName(name, kNames, 7);
}

int32_t getActivityRelationFromString(const std::string& name)
{
    static const char* const kNames[] = {"NONE", "LINEAR"};
    return FindModifierName(name, kNames, 2);
}

uint32_t modifierRefreshPeriod()
{
    const ITweak* tweaks = ITweak::i();
    const uint32_t period = tweaks != nullptr ? tweaks->TimingInfo.modifierTiming : 10u;
    // A tuning of 0 would divide by zero: search every tick instead.
    return period != 0 ? period : 1u;
}

bool modifierRefreshesOn(uint32_t objectNumber, uint32_t frameCount)
{
    // With a period of 10, object number 7 refreshes on frames 3, 13 and 23, and number 8 one
    // frame earlier each time.
    return (objectNumber + frameCount) % modifierRefreshPeriod() == 0;
}

// ---- Effects ----

void ModifierEffect::findTargets(Ship* carrier, const vector3& centre, Selection& out) const
{
    out.clear();
    if (carrier == nullptr)
        return;
    if (m_influence == THISSHIPONLY) {
        out.push_back(carrier);
        return;
    }
    // The range test relies on the sphere influences being numbered without gaps from 2 to 7. The
    // list is already empty here, so an unknown influence reaches no ship.
    if (m_influence < ALLSHIPSWITHINRADIUS || m_influence > ENEMYSHIPSWITHINRADIUSINCLUDINGSLEEPING) {
        dbFatalfAux("Unknown Influence type in Modifier Multipliers");
        return;
    }
    if (universe == nullptr)
        return;
    const Player* owner = carrier->getPlayerOwner();
    modifierSphereTargets(m_influence, carrier, owner != nullptr ? owner->m_playerIndex : -1, centre, m_radius, out);
}

void ModifierEffect::apply(Ship* carrier, const vector3& centre, float activity, Selection* cachedTargets) const
{
    if (carrier == nullptr)
        return;
    if (cachedTargets != nullptr && modifierCachesTargets(m_influence)) {
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
        // Between refreshes the cached list is used as it stands, so a newly made, empty list
        // reaches nobody until the carrier's first refresh tick.
        if (!modifierRefreshesOn(carrier->getEntID().getNumberPartOfID(), frame)) {
            ApplyToShips(*this, *cachedTargets, activity);
            return;
        }
        // The refill comes before the effect is applied, so a refresh tick already acts on the
        // ships just found.
        findTargets(carrier, centre, *cachedTargets);
        ApplyToShips(*this, *cachedTargets, activity);
        return;
    }
    // Working set only: it is dropped before anything can die.
    Selection targets(1u << SF_Unwatched);
    findTargets(carrier, centre, targets);
    ApplyToShips(*this, targets, activity);
}

float ModifierMultiplier::factorAt(float activity) const
{
    if (m_relation == AR_NONE)
        return m_multHigh;
    // Interpolates between the two factors: with low 1.0, high 1.5 and activity 0.5 the result is
    // 0.5 * 0.5 + 1.0 = 1.25. Activity is not clamped here, so the caller keeps it within 0 to 1.
    if (m_relation == AR_LINEAR)
        return (m_multHigh - m_multLow) * activity + m_multLow;
    dbFatalfAux("Unknown activity relation in Modifier Multipliers");
    return 1.0f;
}

void ModifierMultiplier::applyEffectTo(Ship* ship, float activity) const
{
    if (ship == nullptr)
        return;
    ship->getMultiplierContainer().addTemporaryMultiplier(static_cast<MultiplierType>(m_type), factorAt(activity));
}

// Activity is ignored because an ability is either granted or denied, with nothing in between to
// scale.
void ModifierAbility::applyEffectTo(Ship* ship, float) const
{
    if (ship != nullptr)
        ship->modifierAbility(m_ability, m_enable);
}

// ---- Applier ----

void ModifierApplier::addEffect(ModifierEffect* effect)
{
    // The vector element becomes a unique_ptr owning the raw pointer, so the caller must neither
    // delete the effect nor add it twice.
    if (effect != nullptr)
        m_effects.emplace_back(effect);
}

void ModifierApplier::applyModifierEffects(Ship* carrier, const vector3& centre, float activity,
                                           ModifierTargetCache* targets) const
{
    // The lists must exist before the loop asks for them by index. Effect and list are paired by
    // position alone, so reordering effects while a cache lives would let one act on ships found
    // for another until the next refresh.
    if (targets != nullptr)
        targets->ensureSlots(static_cast<uint32_t>(m_effects.size()));
    for (size_t i = 0; i < m_effects.size(); ++i)
        m_effects[i]->apply(carrier, centre, activity, targets != nullptr ? targets->list(static_cast<uint32_t>(i)) : nullptr);
}
