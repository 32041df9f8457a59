// The abilities by name, as this edition's definition files and research data give them.
#include <strings.h>

#include <string>

#include "Source/Engine/Modifiers/Modifier.h"

namespace {

// The position is the numbering: entry i is ability i + 1, so "Move" is 1 and "Kamikaze" 32. A
// name inserted in the middle renumbers all that follow.
const char* const kAbilityNames[] = {
    "Move",       "Attack",          "Guard",           "Repair",     "Cloak",
    "Harvest",    "Mine",            "Capture",         "Dock",       "AcceptDocking",
    "Builder",    "Stop",            "Hyperspace",      "Parade",     "FormHyperspaceGate",
    "HyperspaceViaGate", "SensorPing", "SpecialAttack", "Retire",     "DefenseField",
    "DefenseFieldShield", "HyperspaceInhibitor", "Salvage", "Scuttle", "UseSpecialWeaponsInNormalAttack",
    "Steering",   "Targeting",       "Sensors",         "Lights",     "SalCap",
    "Custom",     "Kamikaze"};
constexpr int32_t kAbilityNameCount = sizeof(kAbilityNames) / sizeof(kAbilityNames[0]);

}  // namespace

// Linear search without regard to case; "attack" matches index 1 and gives 2. 0 means no match,
// which is why the numbering starts at 1.
int32_t getAbilityTypeFromString(const std::string& name)
{
    for (int32_t i = 0; i < kAbilityNameCount; ++i) {
        if (strcasecmp(name.c_str(), kAbilityNames[i]) == 0)
            return i + 1;
    }
    return 0;
}

// Inverse of the lookup above; 0 and numbers past the table give an empty string, not null.
const char* getAbilityTypeName(int32_t ability)
{
    return ability > 0 && ability <= kAbilityNameCount ? kAbilityNames[ability - 1] : "";
}
