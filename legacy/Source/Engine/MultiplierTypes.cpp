/*
 * Converts between multiplier types and their upper-case names through one table indexed by the
 * type's value. The table's order must follow the enum's, or both directions give the wrong
 * answer.
 */
#include "Source/Engine/Modifiers/MultiplierContainer.h"

namespace {

// Indexed by the type's value.
const char* const kMultiplierNames[MT_Count] = {
    "",
    "MAXHEALTH",
    "SPEED",
    "BUILDSPEED",
    "SHIPHOLDREPAIRSPEED",
    "HEALTHREGENERATIONRATE",
    "WEAPONACCURACY",
    "WEAPONDAMAGE",
    "SHIELDREGENERATIONRATE",
    "MAXSHIELD",
    "HYPERSPACERECOVERYTIME",
    "HYPERSPACETIME",
    "HYPERSPACECOST",
    "HYPERSPACEABORTDAMAGE",
    "CAPTURE",
    "SENSORDISTORTION",
    "CLOAKINGTIME",
    "CLOAKINGSTRENGTH",
    "CLOAKDETECTION",
    "MAXSPEED",
    "VISUALRANGE",
    "PRIMARYSENSORSRANGE",
    "SECONDARYSENSORSRANGE",
    "DUSTCLOUDSENSITIVITY",
    "NEBULASENSITIVITY",
    "RESOURCECOLLECTIONRATE",
    "RESOURCEDROPOFFRATE",
    "RESOURCECAPACITY",
    "DEFENSEFIELDTIME",
};

}  // namespace

MultiplierType getMultiplierTypeFromString(const std::string& name)
{
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    // Whole names are compared, so "maxSpeed" becomes "MAXSPEED" and does not stop at "SPEED".
    // Entries below MAXHEALTH are never matched.
    for (int32_t type = MAXHEALTH; type < MT_Count; ++type) {
        if (upper == kMultiplierNames[type])
            return static_cast<MultiplierType>(type);
    }
    return MT_Invalid;
}

// Both ends are checked before the table is read, so an integer outside the range gives an empty
// string, not null.
const char* getMultiplierTypeName(int32_t type) { return type > MT_Invalid && type < MT_Count ? kMultiplierNames[type] : ""; }
