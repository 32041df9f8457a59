// The legacy ships' 29 abilities, numbered as its definition files and research data name them
// (abilities.h reads the names). A ship's ability flags are arrays of AB_Count entries, 0 unused.
#pragma once

#include <cstdint>

enum AbilityType : int32_t {
    AB_None = 0,
    AB_Move, AB_Attack, AB_Guard, AB_Repair, AB_Cloak, AB_Harvest, AB_Mine, AB_Capture, AB_Dock,
    AB_AcceptDocking, AB_Builder, AB_Stop, AB_Hyperspace, AB_Parade, AB_FormHyperspaceGate,
    AB_HyperspaceViaGate, AB_SensorPing, AB_SpecialAttack, AB_Retire, AB_DefenseField,
    AB_DefenseFieldShield, AB_HyperspaceInhibitor, AB_Salvage, AB_Scuttle,
    AB_UseSpecialWeaponsInNormalAttack, AB_Steering, AB_Targeting, AB_Sensors, AB_Lights,
    AB_Count,
};
static_assert(AB_Lights == 29 && AB_Count == 30, "the legacy abilities run 1 to 29");
