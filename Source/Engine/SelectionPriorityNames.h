// The names both editions' selection-priority files see as numbers: the command modes 0 to 23,
// the object kinds, the relations and the abilities 0 to 29. Each edition adds its own.
#pragma once

#include <cstdint>

namespace SelectionPriorityNames {

// Pairs a name with its number. The name is a bare pointer that the struct does not own, so it
// must outlive the entry; the string literals below do.
struct NamedValue {
    const char* name;
    // The number has meaning only within its name's prefix: 9 is MUI_CM_Cloak, EntType_SubSystem
    // and AB_Dock alike.
    int32_t value;
};

// Names are unique but numbers are not, so the table can be searched by name and not by number
// alone. The count entries follow from their neighbours: NUMBER_DetermEntTypes is 12 because the
// kinds before it run from 0 to 11, and EntType_Waypoint takes that same 12 as the next kind. A
// kind added at the end, after EntType_Cloud at 14, has to raise NUMBER_EntTypes from 15.
inline constexpr NamedValue kShared[] = {
    {"MUI_CM_Normal", 0}, {"MUI_CM_Attack", 1}, {"MUI_CM_ForceAttack", 2}, {"MUI_CM_Add", 3}, {"MUI_CM_Eye", 4},
    {"MUI_CM_Guard", 5}, {"MUI_CM_Harvest", 6}, {"MUI_CM_Dock", 7}, {"MUI_CM_Repair", 8}, {"MUI_CM_Cloak", 9},
    {"MUI_CM_Mine", 10}, {"MUI_CM_Capture", 11}, {"MUI_CM_WaypointMove", 12}, {"MUI_CM_Move", 13},
    {"MUI_CM_ShipRelativeMove", 14}, {"MUI_CM_Hyperspace", 15}, {"MUI_CM_FormGate", 16},
    {"MUI_CM_HyperspaceViaGate", 17}, {"MUI_CM_SpecialAttack", 18}, {"MUI_CM_SetRallyObject", 19},
    {"MUI_CM_DefenseField", 20}, {"MUI_CM_MoveAttack", 21}, {"MUI_CM_Salvage", 22}, {"MUI_CM_Military", 23},
    {"EntType_Ship", 0}, {"EntType_WeaponFire", 1}, {"EntType_Volume", 2}, {"EntType_Asteroid", 3},
    {"EntType_Salvage", 4}, {"EntType_DustCloud", 5}, {"EntType_Formation", 6}, {"EntType_Missile", 7},
    {"EntType_Weapon", 8}, {"EntType_SubSystem", 9}, {"EntType_Nebula", 10}, {"EntType_DefenseField", 11},
    {"NUMBER_DetermEntTypes", 12}, {"EntType_Waypoint", 12}, {"EntType_Pebble", 13}, {"EntType_Cloud", 14},
    {"NUMBER_EntTypes", 15},
    {"SOS_Friendly", 0}, {"SOS_Allied", 1}, {"SOS_Enemy", 2}, {"SOS_Neutral", 3}, {"SOS_NumberStatuses", 4},
    {"AB_None", 0}, {"AB_Move", 1}, {"AB_Attack", 2}, {"AB_Guard", 3}, {"AB_Repair", 4}, {"AB_Cloak", 5},
    {"AB_Harvest", 6}, {"AB_Mine", 7}, {"AB_Capture", 8}, {"AB_Dock", 9}, {"AB_AcceptDocking", 10},
    {"AB_Builder", 11}, {"AB_Stop", 12}, {"AB_Hyperspace", 13}, {"AB_Parade", 14}, {"AB_FormHyperspaceGate", 15},
    {"AB_HyperspaceViaGate", 16}, {"AB_SensorPing", 17}, {"AB_SpecialAttack", 18}, {"AB_Retire", 19},
    {"AB_DefenseField", 20}, {"AB_DefenseFieldShield", 21}, {"AB_HyperspaceInhibitor", 22}, {"AB_Salvage", 23},
    {"AB_Scuttle", 24}, {"AB_UseSpecialWeaponsInNormalAttack", 25}, {"AB_Steering", 26}, {"AB_Targeting", 27},
    {"AB_Sensors", 28}, {"AB_Lights", 29},
};

}  // namespace SelectionPriorityNames
