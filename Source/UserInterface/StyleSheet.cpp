// The style sheet both editions share: the one sheet, made on first use from the interface's
// settings file, the lookups of each kind's styles and the string attributes.
#include "Source/UserInterface/StyleSheet.h"

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/StyleSheet_findStyle.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

StyleSheet* StyleSheet::s_instance = nullptr;

StyleSheet* StyleSheet::i()
{
    if (s_instance == nullptr)
        Create();
    return s_instance;
}

bool StyleSheet::Create(const char* settingsFile)
{
    if (s_instance != nullptr)
        return false;
    // Set before any sheet is loaded: controls built during the load reach the sheet through
    // Existing() and must find this one, and a call to i() in that time does not enter Create
    // again.
    s_instance = new StyleSheet;
    LuaConfig config("uisettings");
    if (!config.LoadFile(settingsFile)) {
        dbFatalfAux("Failed to load lua file %s", settingsFile);
        // True means that the singleton was made, not that its sheets were loaded. After a failure
        // it stays, without styles, and i() does not try the file again.
        return true;
    }
    if (config.GetType("StyleSheets") != LuaConfig::LT_Table) {
        dbFatalfAux("StyleSheets section does not exist in UISettings.lua");
        return true;
    }
    // The entries first, so that a sheet's loading does not disturb the walk.
    std::vector<std::pair<std::string, std::string>> sheets;
    config.PushTable("StyleSheets");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(it.name.c_str());
        std::string filename;
        const bool has = ReadString(config, "filename", filename, 1023);
        config.PopTable();
        if (!has) {
            dbFatalfAux("Error, Must specify a filename for your stylesheet in UISettings.lua");
            continue;
        }
        sheets.emplace_back(it.name, filename);
    }
    config.PopTable();
    // Each Load overwrites the sheet's section name, while the style lists keep growing. After
    // sheets A and B, styles already built from A are still found by name, but a style not yet
    // built is looked for only under section B.
    for (const auto& [section, file] : sheets)
        s_instance->Load(file.c_str(), section.c_str());
    return true;
}

void StyleSheet::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

// These lookups differ only in the list they search. A miss may build the style from `config` and
// add it to the list, so the sheet owns the result and callers must not delete it.
InterfaceElement* StyleSheet::FindElementStyle(LuaConfig& config, const char* name) { return FindStyle(m_elements, config, name); }
NewText* StyleSheet::FindTextStyle(LuaConfig& config, const char* name) { return FindStyle(m_texts, config, name); }
ScrollView* StyleSheet::FindScrollViewStyle(LuaConfig& config, const char* name) { return FindStyle(m_scrollViews, config, name); }
TextButton* StyleSheet::FindButtonStyle(LuaConfig& config, const char* name) { return FindStyle(m_buttons, config, name); }
NewScrollBar* StyleSheet::FindScrollBarStyle(LuaConfig& config, const char* name) { return FindStyle(m_scrollBars, config, name); }
NewListBox* StyleSheet::FindListBoxStyle(LuaConfig& config, const char* name) { return FindStyle(m_listBoxes, config, name); }
NewDropDownListBox* StyleSheet::FindDropDownListBoxStyle(LuaConfig& config, const char* name) { return FindStyle(m_dropDowns, config, name); }
NewTextInput* StyleSheet::FindTextInputStyle(LuaConfig& config, const char* name) { return FindStyle(m_textInputs, config, name); }
Table* StyleSheet::FindTableStyle(LuaConfig& config, const char* name) { return FindStyle(m_tables, config, name); }

// Without a config to build from, this finds only buttons that are already built. A null name
// matches none.
TextButton* StyleSheet::FindButtonStyle(const char* name)
{
    for (TextButton* style : m_buttons)
        if (name != nullptr && style->GetName() == name)
            return style;
    return nullptr;
}

const char* StyleSheet::FindAttribute(const char* name) const
{
    auto it = m_attributes.find(name != nullptr ? name : "");
    if (it == m_attributes.end()) {
        dbTracefAux("Attribute %s not found in stylesheet!", name != nullptr ? name : "");
        return nullptr;
    }
    // Points into the stored string, so it holds only until that attribute is loaded again with
    // another text or the sheet is destroyed.
    return it->second.c_str();
}

}  // namespace UI
