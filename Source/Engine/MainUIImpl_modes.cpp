// The selection-priorities file as this edition reads it: the command modes 0 to 25, entries that
// carry on the previous entry's mode, both mix tables required, and the normal mode standing in
// for an empty mode order.
#include "Source/Engine/MainUIImpl.h"

#include "Source/Engine/SelectionPriorityNames.h"

#include <string>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

using SelectionPriorityNames::NamedValue;

// What the file sees besides the shared names: the command modes 24 and 25 (26 and 27 have no
// name) and the abilities 31 and the count (30 and 32 have no name).
const NamedValue kOwnPriorityGlobals[] = {
    {"MUI_CM_SalCap", 24}, {"MUI_CM_Custom", 25}, {"AB_Custom", 31}, {"NUMBER_AbilityType", 33},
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
        for (const NamedValue& global : SelectionPriorityNames::kShared)
            config.SetNumber(global.name, global.value);
        for (const NamedValue& global : kOwnPriorityGlobals)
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

