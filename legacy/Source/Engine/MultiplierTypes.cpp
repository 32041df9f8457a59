// The least the tuning record's caps need of the legacy multiplier types: a script name, upper-cased,
// to its type 1 to 28 (0 for any other text). The multiplier types' own file replaces this.
#include <cctype>
#include <cstdint>
#include <string>

enum MultiplierType : int32_t;

namespace {

const char* const kNames[] = {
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

// stand-in: qv_players_prevel
MultiplierType getMultiplierTypeFromString(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int32_t type = 1; type < static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0])); ++type)
        if (upper == kNames[type])
            return static_cast<MultiplierType>(type);
    return static_cast<MultiplierType>(0);
}
