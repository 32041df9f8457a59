// The selection-priorities file as this edition reads it: the command modes 0 to 23, every table
// optional, each priorities entry naming its own mode, and an empty mode order left empty (the
// mouse-over then always chooses the normal mode).
#include "Source/Engine/MainUIImpl.h"

#include "Source/Engine/SelectionPriorityNames.h"

#include <string>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// This edition's command modes.
constexpr int32_t kLegacyCommandModes = MainUIImpl::kCommandModes;
static_assert(kLegacyCommandModes == 24, "the priorities' modes are 0 to 23");

using SelectionPriorityNames::NamedValue;

// The abilities' count is this edition's own.
constexpr NamedValue kAbilityCount = {"NUMBER_AbilityType", 30};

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
    for (const NamedValue& global : SelectionPriorityNames::kShared)
        config.SetNumber(global.name, global.value);
    config.SetNumber(kAbilityCount.name, kAbilityCount.value);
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
