// The selection-priorities file as this edition reads it: the command modes 0 to 23, every table
// optional, each priorities entry naming its own mode, a weight or a multiplier list of the wrong
// type reported and ignored, and an empty mode order left empty (the mouse-over then always
// chooses the normal mode).
#include "Source/Engine/MainUIImpl.h"

#include "Source/Engine/SelectionPriorityNames.h"

#include <algorithm>
#include <iterator>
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
    const Selector::MixModifiers before = mix;
    mix.Parse(config);
    // A weight that is no number (a text Lua would read as one among them) keeps what it was.
    const struct {
        const char* key;
        float Selector::MixModifiers::*value;
    } weights[] = {{"dist2DModifier", &Selector::MixModifiers::dist2DModifier},
                   {"depthModifier", &Selector::MixModifiers::depthModifier},
                   {"depthLogMax", &Selector::MixModifiers::depthLogMax},
                   {"priorityMin", &Selector::MixModifiers::priorityMin}};
    for (const auto& weight : weights) {
        const int type = config.GetType(weight.key);
        if (type == LuaConfig::LT_Nil || type == LuaConfig::LT_Number)
            continue;
        dbWarningfAux(0, "%s: %s.%s is not a number; it is ignored", path, name, weight.key);
        mix.*weight.value = before.*weight.value;
    }
    config.PopTable();
}

// Whether the entry's multiplier table `name` is absent, or a table of numbers only; another value,
// or a table holding anything but numbers (which would read as multipliers of 0), is reported.
bool NumbersOrAbsent(LuaConfig& config, const char* name, const char* path, const char* table, int index)
{
    const int type = config.GetType(name);
    if (type == LuaConfig::LT_Nil)
        return true;
    bool numbers = type == LuaConfig::LT_Table;
    if (numbers) {
        config.PushTable(name);
        for (int at = 1; numbers; ++at) {
            const int element = config.GetType(std::to_string(at).c_str());
            if (element == LuaConfig::LT_Nil)
                break;
            numbers = element == LuaConfig::LT_Number;
        }
        config.PopTable();
    }
    if (!numbers)
        dbWarningfAux(0, "%s: %s entry %d: \"%s\" is not a list of numbers; it is ignored", path, table, index, name);
    return numbers;
}

// One entry's multipliers into its mode's rules; a table of the wrong type keeps the rules' own.
void ParseRules(LuaConfig& config, Selector::PriorityModifiers& rules, const char* path, const char* table, int index)
{
    const Selector::PriorityModifiers before = rules;
    rules.Parse(config, path);
    if (!NumbersOrAbsent(config, "byType", path, table, index))
        std::copy(std::begin(before.byType), std::end(before.byType), std::begin(rules.byType));
    if (!NumbersOrAbsent(config, "byOwner", path, table, index))
        std::copy(std::begin(before.byOwner), std::end(before.byOwner), std::begin(rules.byOwner));
    if (!NumbersOrAbsent(config, "byAbility", path, table, index))
        std::copy(std::begin(before.byAbility), std::end(before.byAbility), std::begin(rules.byAbility));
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
            ParseRules(config, rules[mode], path, table, index);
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
