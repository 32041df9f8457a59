#include "Source/Engine/Modifiers/MultiplierContainer.h"

#include <strings.h>

#include "Source/Engine/StandIn.h"

void MultiplierContainer::cleanAllTemporaryMultipliers() { StandIn::record("MultiplierContainer::cleanAllTemporaryMultipliers"); }

int32_t getMultiplierTypeFromString(const char* name)
{
    static const char* const kNames[NUM_MultiplierTypes] = {
        "", "MAXHEALTH", "SPEED", "BUILDSPEED", "SHIPHOLDREPAIRSPEED", "HEALTHREGENERATIONRATE", "WEAPONACCURACY",
        "WEAPONDAMAGE", "SHIELDREGENERATIONRATE", "MAXSHIELD", "HYPERSPACERECOVERYTIME", "HYPERSPACETIME",
        "HYPERSPACECOST", "HYPERSPACEABORTDAMAGE", "CAPTURE", "SENSORDISTORTION", "CLOAKINGTIME", "CLOAKINGSTRENGTH",
        "CLOAKDETECTION", "MAXSPEED", "VISUALRANGE", "PRIMARYSENSORSRANGE", "SECONDARYSENSORSRANGE",
        "DUSTCLOUDSENSITIVITY", "NEBULASENSITIVITY", "RESOURCECOLLECTIONRATE", "RESOURCEDROPOFFRATE",
        "RESOURCECAPACITY", "DEFENSEFIELDTIME", "CUSTOMCOMMANDTIME", "ROTATION", "ROTATIONACCEL", "ROTATIONBRAKE",
        "THRUSTER", "THRUSTERACCEL", "THRUSTERBRAKE", "ENGINEACCEL", "ENGINEBRAKE", "WEAPONCONE", "BULLETSPEED",
        "TURRETSPEED", "DAMAGEAPPLIED", "ACCURACYAPPLIED", "FLIGHTPERF", "EXPIRETIME", "FIRERATE"};
    if (name == nullptr)
        return 0;
    for (int32_t type = 1; type < NUM_MultiplierTypes; ++type) {
        if (strcasecmp(name, kNames[type]) == 0)
            return type;
    }
    return 0;
}
