#include "Source/Engine/Modifiers/Modifier.h"

#include <strings.h>

#include <cctype>

#include "Source/Engine/Modifiers/MultiplierContainer.h"

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int32_t Find(const std::string& name, const char* const* names, int32_t count, bool upperCase)
{
    const std::string key = upperCase ? Upper(name) : name;
    for (int32_t i = 0; i < count; ++i) {
        if (upperCase ? key == names[i] : strcasecmp(key.c_str(), names[i]) == 0)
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
    return Find(name, kNames, 7, true);
}

int32_t getActivityRelationFromString(const std::string& name)
{
    static const char* const kNames[] = {"NONE", "LINEAR"};
    return Find(name, kNames, 2, true);
}

int32_t getAbilityTypeFromString(const std::string& name)
{
    static const char* const kNames[] = {
        "Move",       "Attack",          "Guard",           "Repair",     "Cloak",
        "Harvest",    "Mine",            "Capture",         "Dock",       "AcceptDocking",
        "Builder",    "Stop",            "Hyperspace",      "Parade",     "FormHyperspaceGate",
        "HyperspaceViaGate", "SensorPing", "SpecialAttack", "Retire",     "DefenseField",
        "DefenseFieldShield", "HyperspaceInhibitor", "Salvage", "Scuttle", "UseSpecialWeaponsInNormalAttack",
        "Steering",   "Targeting",       "Sensors",         "Lights",     "SalCap",
        "Custom",     "Kamikaze"};
    return Find(name, kNames, 32, false);
}

int32_t getShieldTypeFromString(const char* name)
{
    if (name != nullptr && strcasecmp(name, "Bullet") == 0)
        return 0;
    if (name != nullptr && strcasecmp(name, "EMP") == 0)
        return 1;
    return 2;
}

void ModifierMultiplier::apply(ModifierReceiver& target, float strength) const
{
    MultiplierContainer* multipliers = target.modifierMultipliers();
    if (multipliers == nullptr)
        return;
    float factor = m_multHigh;
    if (m_relation == AR_LINEAR)
        factor = m_multLow + (m_multHigh - m_multLow) * strength;
    multipliers->addTemporaryMultiplier(static_cast<MultiplierType>(m_type), factor);
}

void ModifierAbility::apply(ModifierReceiver& target, float strength) const
{
    if (strength > 0.0f)
        target.modifierAbility(m_ability, m_enable);
}

void ModifierApplier::applyModifierEffects(ModifierReceiver& self, const vector3&, float strength) const
{
    for (const auto& effect : m_effects) {
        if (effect->m_influence == THISSHIPONLY)
            effect->apply(self, strength);
    }
}
