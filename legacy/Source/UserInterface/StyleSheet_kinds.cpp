// The legacy sheet's nine kinds of style: their defaults, the type names of a sheet's entries (a
// style of unknown type is reported and passed over, the sheet's other styles still load), the
// deletion of the styles, and a style that names itself.
#include <string>
#include <utility>
#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/StyleSheetBuilding.h"
#include "Source/UserInterface/StyleSheet_findStyle.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

template <class T>
void DeleteStyles(std::vector<T*>& styles)
{
    for (T* style : styles)
        delete style;
    styles.clear();
}

}  // namespace

StyleSheet::~StyleSheet()
{
    DeleteStyles(m_elements);
    DeleteStyles(m_texts);
    DeleteStyles(m_scrollViews);
    DeleteStyles(m_buttons);
    DeleteStyles(m_scrollBars);
    DeleteStyles(m_listBoxes);
    DeleteStyles(m_dropDowns);
    DeleteStyles(m_textInputs);
    DeleteStyles(m_tables);
}

void StyleSheet::LoadDefaults(LuaConfig& config)
{
    // Each default by the name its key gives; a missing key leaves that default as it was.
    std::string name;
    if (ReadString(config, "defaultTextStyle", name, 255))
        m_defaultText = FindStyle(m_texts, config, name.c_str());
    if (ReadString(config, "defaultElementStyle", name, 255))
        m_defaultElement = FindStyle(m_elements, config, name.c_str());
    if (ReadString(config, "defaultButtonStyle", name, 255))
        m_defaultButton = FindStyle(m_buttons, config, name.c_str());
    if (ReadString(config, "defaultScrollBarStyle", name, 255))
        m_defaultScrollBar = FindStyle(m_scrollBars, config, name.c_str());
    if (ReadString(config, "defaultScrollViewStyle", name, 255))
        m_defaultScrollView = FindStyle(m_scrollViews, config, name.c_str());
    if (ReadString(config, "defaultListBoxStyle", name, 255))
        m_defaultListBox = FindStyle(m_listBoxes, config, name.c_str());
    if (ReadString(config, "defaultDropDownListBoxStyle", name, 255))
        m_defaultDropDown = FindStyle(m_dropDowns, config, name.c_str());
    if (ReadString(config, "defaultTextInputStyle", name, 255))
        m_defaultTextInput = FindStyle(m_textInputs, config, name.c_str());
    if (ReadString(config, "defaultTableStyle", name, 255))
        m_defaultTable = FindStyle(m_tables, config, name.c_str());
}

bool StyleSheet::LoadTypedStyles(LuaConfig& config, const std::vector<std::pair<std::string, std::string>>& entries)
{
    bool all = true;
    for (const auto& [entry, type] : entries)
        all = LoadStyle(config, type.c_str(), entry.c_str()) && all;
    // The log says which sheet the interface reads its styles from.
    dbTracefAux("StyleSheet: section %s of %s read, %u typed styles", m_name.c_str(), m_fileName.c_str(),
                static_cast<unsigned>(entries.size()));
    return all;
}

bool StyleSheet::LoadStyle(LuaConfig& config, const char* type, const char* name)
{
    const std::string kind = type != nullptr ? type : "";
    if (kind == "InterfaceElement")
        FindStyle(m_elements, config, name);
    else if (kind == "Text")
        FindStyle(m_texts, config, name);
    else if (kind == "ScrollView")
        FindStyle(m_scrollViews, config, name);
    else if (kind == "Button")
        FindStyle(m_buttons, config, name);
    else if (kind == "ScrollBar")
        FindStyle(m_scrollBars, config, name);
    else if (kind == "ListBox")
        FindStyle(m_listBoxes, config, name);
    else if (kind == "DropDownListBox")
        FindStyle(m_dropDowns, config, name);
    else if (kind == "TextInput")
        FindStyle(m_textInputs, config, name);
    else if (kind == "Table")
        FindStyle(m_tables, config, name);
    else {
        const char* style = name != nullptr ? name : "";
        dbWarningfAux(0, "Style %s of type %s does not exist in stylesheet", style, kind.c_str());
        // The fatal report names the sheet, so that the broken file can be found.
        dbFatalfAux("Stylesheet %s, section %s: style %s has an unknown type", m_fileName.c_str(), m_name.c_str(), style);
        return false;
    }
    return true;
}

bool StyleSheet::StyleNamesItself(const char* name) const
{
    const std::string* innermost = StyleBuilding::Innermost();
    return name != nullptr && innermost != nullptr && *innermost == name;
}

}  // namespace UI
