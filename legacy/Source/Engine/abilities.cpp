/*
 * Translates ability names to AbilityType values and back through a single table indexed by the
 * value. The lookup by text scans the table with a comparison that ignores ASCII case, while the
 * lookup by value is a bounds-checked index.
 */
#include "Source/Engine/abilities.h"

#include <string>

#include "Source/Engine/Modifiers/Modifier.h"

namespace {

// Indexed by the ability's value.
const char* const kAbilityNames[AB_Count] = {
    "",
    "Move",
    "Attack",
    "Guard",
    "Repair",
    "Cloak",
    "Harvest",
    "Mine",
    "Capture",
    "Dock",
    "AcceptDocking",
    "Builder",
    "Stop",
    "Hyperspace",
    "Parade",
    "FormHyperspaceGate",
    "HyperspaceViaGate",
    "SensorPing",
    "SpecialAttack",
    "Retire",
    "DefenseField",
    "DefenseFieldShield",
    "HyperspaceInhibitor",
    "Salvage",
    "Scuttle",
    "UseSpecialWeaponsInNormalAttack",
    "Steering",
    "Targeting",
    "Sensors",
    "Lights",
};

// ASCII letters compared without case: the answer never depends on the locale.
bool SameName(const char* a, const char* b)
{
    // The terminator is compared like any other character, so "Dock" does not match "Dockyard":
    // '\0' meets 'Y' and the loop ends.
    for (;; ++a, ++b) {
        const char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 'a' + 'A') : *a;
        const char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

}  // namespace

AbilityType getAbilityTypeFromString(char const* name)
{
    if (name == nullptr)
        return AB_None;
    // The scan starts past AB_None, so that entry is never compared and no text reaches it by a
    // match.
    for (int32_t type = AB_Move; type < AB_Count; ++type) {
        if (SameName(name, kAbilityNames[type]))
            return static_cast<AbilityType>(type);
    }
    return AB_None;
}

// The modifier effects' definitions (both programs') read ability names through this form.
int32_t getAbilityTypeFromString(const std::string& name) { return getAbilityTypeFromString(name.c_str()); }

// The argument is a plain integer, so -1 or AB_Count must be turned away before it indexes the
// table.
const char* getAbilityTypeName(int32_t type) { return type > AB_None && type < AB_Count ? kAbilityNames[type] : ""; }
