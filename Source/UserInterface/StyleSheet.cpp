#include "Source/UserInterface/StyleSheet.h"

#include <cstring>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

StyleSheet* StyleSheet::s_instance = nullptr;

namespace {

template <class T>
void DestroyPtrList(std::vector<T*>& list)
{
    for (T* item : list)
        delete item;
    list.clear();
}

}  // namespace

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
    s_instance = new StyleSheet;
    LuaConfig config("uisettings");
    if (!config.LoadFile(settingsFile)) {
        dbFatalfAux("Failed to load lua file %s", settingsFile);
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
    for (const auto& [section, file] : sheets)
        s_instance->Load(file.c_str(), section.c_str());
    return true;
}

void StyleSheet::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

StyleSheet::~StyleSheet()
{
    DestroyPtrList(m_elements);
    DestroyPtrList(m_texts);
    DestroyPtrList(m_scrollViews);
    DestroyPtrList(m_buttons);
    DestroyPtrList(m_scrollBars);
    DestroyPtrList(m_listBoxes);
    DestroyPtrList(m_dropDowns);
    DestroyPtrList(m_textInputs);
    DestroyPtrList(m_tables);
    DestroyPtrList(m_graphNodes);
    DestroyPtrList(m_contextMenus);
}

template <class T>
T* StyleSheet::FindStyle(std::vector<T*>& list, LuaConfig& config, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (T* style : list)
        if (style->GetName() == name)
            return style;
    if (m_name.empty())
        return nullptr;
    config.PushGlobalTable();
    if (config.GetType(m_name.c_str()) != LuaConfig::LT_Table) {
        config.PopTable();
        return nullptr;
    }
    config.PushTable(m_name.c_str());
    if (config.GetType(name) != LuaConfig::LT_Table) {
        config.PopTable();
        config.PopTable();
        dbWarningfAux(0, "Error, %s style not found in LuaConfig file", name);
        return nullptr;
    }
    config.PushTable(name);
    T* style = new T(config);
    config.PopTable();
    config.PopTable();
    config.PopTable();
    style->SetName(name);
    list.push_back(style);
    return style;
}

bool StyleSheet::Load(const char* file, const char* section)
{
    m_name = section;
    m_fileName = file;
    LuaConfig config("stylesheet");
    if (!config.LoadFile(file))
        return false;
    if (config.GetType(section) != LuaConfig::LT_Table) {
        dbFatalfAux("%s section does not exist in stylesheet file %s", section, file);
        return false;
    }
    config.PushTable(section);
    const bool previousUV = Graphic::m_usePixelUVCoords;
    bool pixelUV = false;
    if (ReadBool(config, "pixelUVCoords", pixelUV)) {
        m_pixelUV = pixelUV;
        Graphic::SetUsePixelUVCoords(pixelUV);
    }
    if (IsTable(config, "StringAttributes")) {
        config.PushTable("StringAttributes");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            if (it.type != LuaConfig::LT_Table)
                continue;
            config.PushTable(it.name.c_str());
            std::string name, text;
            if (ReadString(config, "name", name, 1023) && ReadString(config, "string", text, 1023))
                m_attributes[name] = text;
            else
                dbTracefAux("Bad string attribute in entry %s of stylesheet", it.name.c_str());
            config.PopTable();
        }
        config.PopTable();
    }
    // Defaults are asked for by name within the sheet's own global table.
    config.PopTable();
    std::string name;
    config.PushTable(section);
    const char* defaults[11] = {"defaultTextStyle",        "defaultElementStyle",          "defaultButtonStyle",
                                "defaultScrollBarStyle",   "defaultScrollViewStyle",       "defaultListBoxStyle",
                                "defaultDropDownListBoxStyle", "defaultTextInputStyle",    "defaultTableStyle",
                                "defaultGraphNodeStyle",   "defaultContextMenuStyle"};
    std::string names[11];
    for (int k = 0; k < 11; ++k)
        ReadString(config, defaults[k], names[k], 255);
    std::vector<std::pair<std::string, std::string>> entries;
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table || it.name == "StringAttributes")
            continue;
        config.PushTable(it.name.c_str());
        std::string type;
        if (ReadString(config, "type", type, 254))
            entries.emplace_back(it.name, type);
        config.PopTable();
    }
    config.PopTable();
    auto pick = [&](int k, auto& list, auto*& slot) {
        if (!names[k].empty())
            slot = FindStyle(list, config, names[k].c_str());
    };
    pick(0, m_texts, m_defaultText);
    pick(1, m_elements, m_defaultElement);
    pick(2, m_buttons, m_defaultButton);
    pick(3, m_scrollBars, m_defaultScrollBar);
    pick(4, m_scrollViews, m_defaultScrollView);
    pick(5, m_listBoxes, m_defaultListBox);
    pick(6, m_dropDowns, m_defaultDropDown);
    pick(7, m_textInputs, m_defaultTextInput);
    pick(8, m_tables, m_defaultTable);
    pick(9, m_graphNodes, m_defaultGraphNode);
    pick(10, m_contextMenus, m_defaultContextMenu);
    bool ok = true;
    for (const auto& [entry, type] : entries) {
        if (!LoadStyle(config, type.c_str(), entry.c_str())) {
            ok = false;
            break;
        }
    }
    Graphic::SetUsePixelUVCoords(previousUV);
    return ok;
}

bool StyleSheet::LoadStyle(LuaConfig& config, const char* type, const char* name)
{
    const std::string t = type != nullptr ? type : "";
    if (t == "InterfaceElement")
        FindStyle(m_elements, config, name);
    else if (t == "Text")
        FindStyle(m_texts, config, name);
    else if (t == "ScrollView")
        FindStyle(m_scrollViews, config, name);
    else if (t == "Button")
        FindStyle(m_buttons, config, name);
    else if (t == "ScrollBar")
        FindStyle(m_scrollBars, config, name);
    else if (t == "ListBox")
        FindStyle(m_listBoxes, config, name);
    else if (t == "DropDownListBox")
        FindStyle(m_dropDowns, config, name);
    else if (t == "TextInput")
        FindStyle(m_textInputs, config, name);
    else if (t == "Table")
        FindStyle(m_tables, config, name);
    else if (t == "GraphNode")
        FindStyle(m_graphNodes, config, name);
    else if (t == "ContextMenu")
        FindStyle(m_contextMenus, config, name);
    else {
        // An unknown kind is reported, with the style and the type named, and ends the loading of
        // this sheet; the program goes on without the styles that came after it.
        dbWarningfAux(0, "Style %s of type %s does not exist in stylesheet", name, type);
        dbFatalfAux("Style %s of type %s does not exist in stylesheet %s", name, type, m_fileName.c_str());
        return false;
    }
    return true;
}

InterfaceElement* StyleSheet::FindElementStyle(LuaConfig& config, const char* name) { return FindStyle(m_elements, config, name); }
NewText* StyleSheet::FindTextStyle(LuaConfig& config, const char* name) { return FindStyle(m_texts, config, name); }
ScrollView* StyleSheet::FindScrollViewStyle(LuaConfig& config, const char* name) { return FindStyle(m_scrollViews, config, name); }
TextButton* StyleSheet::FindButtonStyle(LuaConfig& config, const char* name) { return FindStyle(m_buttons, config, name); }
NewScrollBar* StyleSheet::FindScrollBarStyle(LuaConfig& config, const char* name) { return FindStyle(m_scrollBars, config, name); }
NewListBox* StyleSheet::FindListBoxStyle(LuaConfig& config, const char* name) { return FindStyle(m_listBoxes, config, name); }
NewDropDownListBox* StyleSheet::FindDropDownListBoxStyle(LuaConfig& config, const char* name) { return FindStyle(m_dropDowns, config, name); }
NewTextInput* StyleSheet::FindTextInputStyle(LuaConfig& config, const char* name) { return FindStyle(m_textInputs, config, name); }
Table* StyleSheet::FindTableStyle(LuaConfig& config, const char* name) { return FindStyle(m_tables, config, name); }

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
    return it->second.c_str();
}

bool StartupUserInterface()
{
    StyleSheet::Create();
    return NewUIScreenManager::Create();
}

bool ShutdownUserInterface()
{
    NewUIScreenManager::Destroy();
    StyleSheet::Destroy();
    return true;
}

}  // namespace UI
