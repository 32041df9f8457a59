// The selection-priorities file as this edition reads it: the command modes 0 to 25, entries that
// carry on the previous entry's mode, both mix tables required, and the normal mode standing in
// for an empty mode order.
#include "Source/Engine/MainUIImpl.h"

#include <string>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

struct NamedValue {
    const char* name;
    int32_t value;
};

// What the file sees: the command modes 0 to 25 (26 and 27 have no name), the object kinds, the
// relations and the abilities (30 and 32 have no name).
const NamedValue kPriorityGlobals[] = {
    {"MUI_CM_Normal", 0}, {"MUI_CM_Attack", 1}, {"MUI_CM_ForceAttack", 2}, {"MUI_CM_Add", 3}, {"MUI_CM_Eye", 4},
    {"MUI_CM_Guard", 5}, {"MUI_CM_Harvest", 6}, {"MUI_CM_Dock", 7}, {"MUI_CM_Repair", 8}, {"MUI_CM_Cloak", 9},
    {"MUI_CM_Mine", 10}, {"MUI_CM_Capture", 11}, {"MUI_CM_WaypointMove", 12}, {"MUI_CM_Move", 13},
    {"MUI_CM_ShipRelativeMove", 14}, {"MUI_CM_Hyperspace", 15}, {"MUI_CM_FormGate", 16},
    {"MUI_CM_HyperspaceViaGate", 17}, {"MUI_CM_SpecialAttack", 18}, {"MUI_CM_SetRallyObject", 19},
    {"MUI_CM_DefenseField", 20}, {"MUI_CM_MoveAttack", 21}, {"MUI_CM_Salvage", 22}, {"MUI_CM_Military", 23},
    {"MUI_CM_SalCap", 24}, {"MUI_CM_Custom", 25},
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
    {"AB_Sensors", 28}, {"AB_Lights", 29}, {"AB_Custom", 31}, {"NUMBER_AbilityType", 33},
};

// The entries of one priorities table, walked from index 1 while they are tables.
void ParsePriorityTable(LuaConfig& config, const char* table, Selector::PriorityModifiers* rules, const char* path)
{
    if (!config.DoesExist(table))
        return;
    config.PushTable(table);
    int mode = -1;
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        double given = 0.0;
        if (config.GetNumber("mode", given)) {
            mode = given >= 0.0 && given < MainUIImpl::kCommandModes && given == static_cast<int>(given)
                       ? static_cast<int>(given)
                       : -2;
            if (mode == -2)
                dbWarningfAux(0, "%s: %s entry %d: mode %g is outside 0 to 27; the entry is ignored", path, table,
                              index, given);
        }
        // An entry without a mode takes the previous one's; a first one has none and is skipped.
        if (mode >= 0)
            rules[mode].Parse(config, path);
        config.PopTable();
    }
    config.PopTable();
}

}  // namespace

bool MainUIImpl::parseSelectionPriorities(const char* path)
{
    for (int32_t mode = 0; mode < kCommandModes; ++mode)
        m_mouseOverPriorities[mode] = m_bandBoxPriorities[mode] = Selector::PriorityModifiers();
    m_mouseOverMix = m_bandBoxMix = Selector::MixModifiers();
    m_modeOrder.clear();
    bool ok = false;
    {
        LuaConfig config("SelectionPriorities");
        for (const NamedValue& global : kPriorityGlobals)
            config.SetNumber(global.name, global.value);
        if (!config.LoadFile(path)) {
            dbWarningfAux(0, "%s: missing or failing; the selection priorities keep their defaults", path);
        } else if (config.GetType("MouseOverMix") != LuaConfig::LT_Table ||
                   config.GetType("BandBoxMix") != LuaConfig::LT_Table) {
            dbWarningfAux(0, "%s: \"MouseOverMix\" or \"BandBoxMix\" is missing; the selection priorities keep "
                             "their defaults", path);
        } else {
            config.PushTable("MouseOverMix");
            m_mouseOverMix.Parse(config);
            config.PopTable();
            config.PushTable("BandBoxMix");
            m_bandBoxMix.Parse(config);
            config.PopTable();
            ParsePriorityTable(config, "MouseOverPriorities", m_mouseOverPriorities, path);
            ParsePriorityTable(config, "BandBoxPriorities", m_bandBoxPriorities, path);
            if (config.GetType("ModeOrder") == LuaConfig::LT_Table) {
                config.PushTable("ModeOrder");
                double value = 0.0;
                for (int index = 1; config.GetNumber(std::to_string(index).c_str(), value); ++index)
                    m_modeOrder.push_back(static_cast<int32_t>(value));
                config.PopTable();
            }
            ok = true;
        }
    }
    // The mouse-over vote needs a mode to start from.
    if (m_modeOrder.empty())
        m_modeOrder.push_back(MUI_CM_Normal);
    return ok;
}

