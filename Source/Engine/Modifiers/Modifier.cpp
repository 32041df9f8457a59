// What both editions share of the modifiers: the influence and relation names, the refresh
// period, each effect's action on one ship and the applier. Whom an effect reaches (the carrier or
// a sphere of ships, and the cache kept between searches) is Modifier_reach.cpp, and the ability
// names are Modifier_names.cpp.
#include "Source/Engine/Modifiers/Modifier.h"

#include <cctype>
#include <string>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Ship.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

std::string UpperModifierName(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int32_t FindModifierName(const std::string& name, const char* const* names, int32_t count)
{
    const std::string key = UpperModifierName(name);
    for (int32_t i = 0; i < count; ++i) {
        if (key == names[i])
            return i + 1;
    }
    return 0;
}

}  // namespace

int32_t getInfluenceTypeFromString(const std::string& name)
{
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
    return (objectNumber + frameCount) % modifierRefreshPeriod() == 0;
}

// ---- Effects ----

float ModifierMultiplier::factorAt(float activity) const
{
    if (m_relation == AR_NONE)
        return m_multHigh;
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

void ModifierAbility::applyEffectTo(Ship* ship, float) const
{
    if (ship != nullptr)
        ship->modifierAbility(m_ability, m_enable);
}

// ---- Applier ----

void ModifierApplier::addEffect(ModifierEffect* effect)
{
    if (effect != nullptr)
        m_effects.emplace_back(effect);
}

void ModifierApplier::applyModifierEffects(Ship* carrier, const vector3& centre, float activity,
                                           ModifierTargetCache* targets) const
{
    if (targets != nullptr)
        targets->ensureSlots(static_cast<uint32_t>(m_effects.size()));
    for (size_t i = 0; i < m_effects.size(); ++i)
        m_effects[i]->apply(carrier, centre, activity, targets != nullptr ? targets->list(static_cast<uint32_t>(i)) : nullptr);
}
