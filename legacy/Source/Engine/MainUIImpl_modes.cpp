// The selection-priorities file as this edition reads it: the command modes 0 to 23, every table
// optional, each priorities entry naming its own mode, and an empty mode order left empty (the
// mouse-over then always chooses the normal mode).
#include "Source/Engine/MainUIImpl.h"

#include <string>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// This edition's command modes.
constexpr int32_t kLegacyCommandModes = 24;

struct NamedValue {
    const char* name;
    int32_t value;
};

// What the file sees: the command modes, the object kinds, the relations and the abilities.
const NamedValue kPriorityGlobals[] = {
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
    {"AB_Sensors", 28}, {"AB_Lights", 29}, {"NUMBER_AbilityType", 30},
};

// A command mode read from the file, or -1 when the value is no whole number in 0 to 23.
int32_t ModeOf(double value)
{
    if (!(value >= 0.0 && value < kLegacyCommandModes) || value != static_cast<double>(static_cast<int32_t>(value)))
        return -1;
    return static_cast<int32_t>(value);
}

// Whether `name` is absent or a table; a value of another type is reported and skipped.
bool TableOrAbsent(LuaConfig& config, const char* name, const char* path)
{
    const int type = config.GetType(name);
    if (type == LuaConfig::LT_Nil || type == LuaConfig::LT_Table)
        return true;
    dbWarningfAux(0, "%s: \"%s\" is not a table; it is ignored", path, name);
    return false;
}

void ParseMix(LuaConfig& config, const char* name, Selector::MixModifiers& mix, const char* path)
{
    if (!TableOrAbsent(config, name, path) || config.GetType(name) != LuaConfig::LT_Table)
        return;
    config.PushTable(name);
    mix.Parse(config);
    config.PopTable();
}

// The entries of one priorities table, walked from index 1 while they are tables; each must name
// its mode, or it has no slot and is rejected.
void ParsePriorityTable(LuaConfig& config, const char* table, Selector::PriorityModifiers* rules, const char* path)
{
    if (!TableOrAbsent(config, table, path) || config.GetType(table) != LuaConfig::LT_Table)
        return;
    config.PushTable(table);
    for (int index = 1;; ++index) {
        const std::string key = std::to_string(index);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        double given = 0.0;
        const int32_t mode = config.GetNumber("mode", given) ? ModeOf(given) : -1;
        if (mode < 0)
            dbWarningfAux(0, "%s: %s entry %d has no mode in 0 to 23; the entry is ignored", path, table, index);
        else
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
    LuaConfig config("");
    for (const NamedValue& global : kPriorityGlobals)
        config.SetNumber(global.name, global.value);
    if (!config.LoadFile(path)) {
        dbWarningfAux(0, "%s: missing or failing; the selection priorities keep their defaults", path);
        return false;
    }
    ParseMix(config, "MouseOverMix", m_mouseOverMix, path);
    ParseMix(config, "BandBoxMix", m_bandBoxMix, path);
    ParsePriorityTable(config, "MouseOverPriorities", m_mouseOverPriorities, path);
    ParsePriorityTable(config, "BandBoxPriorities", m_bandBoxPriorities, path);
    if (TableOrAbsent(config, "ModeOrder", path) && config.GetType("ModeOrder") == LuaConfig::LT_Table) {
        config.PushTable("ModeOrder");
        double value = 0.0;
        for (int index = 1; config.GetNumber(std::to_string(index).c_str(), value); ++index) {
            // A mode the interface does not have would index past its tables.
            const int32_t mode = ModeOf(value);
            if (mode < 0)
                dbWarningfAux(0, "%s: ModeOrder entry %d (%g) is no command mode; it is ignored", path, index, value);
            else
                m_modeOrder.push_back(mode);
        }
        config.PopTable();
    }
    return true;
}
