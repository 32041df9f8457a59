// The ability numbers both editions' group query libraries define in a script's state, in the
// order they are set (the ability table read column by column).
#pragma once

#include "Source/Engine/AbilityType.h"

namespace TeamQueryAbilities {

struct Constant {
    const char* name;
    int value;
};

inline constexpr Constant kCommon[] = {
    {"AB_None", AB_None},
    {"AB_Move", AB_Move},
    {"AB_Attack", AB_Attack},
    {"AB_Guard", AB_Guard},
    {"AB_Repair", AB_Repair},
    {"AB_Cloak", AB_Cloak},
    {"AB_Harvest", AB_Harvest},
    {"AB_Mine", AB_Mine},
    {"AB_Capture", AB_Capture},
    {"AB_Dock", AB_Dock},
    {"AB_AcceptDocking", AB_AcceptDocking},
    {"AB_Builder", AB_Builder},
    {"AB_Stop", AB_Stop},
    {"AB_Hyperspace", AB_Hyperspace},
    {"AB_Parade", AB_Parade},
    {"AB_FormHyperspaceGate", AB_FormHyperspaceGate},
    {"AB_HyperspaceViaGate", AB_HyperspaceViaGate},
    {"AB_SensorPing", AB_SensorPing},
    {"AB_SpecialAttack", AB_SpecialAttack},
    {"AB_Retire", AB_Retire},
    {"AB_DefenseField", AB_DefenseField},
    {"AB_DefenseFieldShield", AB_DefenseFieldShield},
    {"AB_HyperspaceInhibitor", AB_HyperspaceInhibitor},
    {"AB_Salvage", AB_Salvage},
    {"AB_Steering", AB_Steering},
    {"AB_Targeting", AB_Targeting},
    {"AB_Sensors", AB_Sensors},
    {"AB_Lights", AB_Lights},
    {"AB_Scuttle", AB_Scuttle},
    {"AB_UseSpecialWeaponsInNormalAttack", AB_UseSpecialWeaponsInNormalAttack},
};

}  // namespace TeamQueryAbilities
