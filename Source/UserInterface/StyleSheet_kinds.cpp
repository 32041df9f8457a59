// This edition's eleven kinds of style: their defaults, the type names of a sheet's entries, the
// end of a sheet's loading at a style of unknown type, and the deletion of the styles.
#include <string>
#include <utility>
#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/StyleSheet_findStyle.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// For lists that own their items. The list is emptied as well, so no deleted pointer stays in it.
template <class T>
void DestroyPtrList(std::vector<T*>& list)
{
    for (T* item : list)
        delete item;
    list.clear();
}

}  // namespace

// The lists own the styles. The default pointers come from FindStyle and point at members of these
// same lists, so deleting them too would free a style twice.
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

void StyleSheet::LoadDefaults(LuaConfig& config)
{
    // The position in this array is the index passed to pick below: entry 3,
    // "defaultScrollBarStyle", goes with m_scrollBars and m_defaultScrollBar. A change of order
    // must be made in both places.
    const char* defaults[11] = {"defaultTextStyle",        "defaultElementStyle",          "defaultButtonStyle",
                                "defaultScrollBarStyle",   "defaultScrollViewStyle",       "defaultListBoxStyle",
                                "defaultDropDownListBoxStyle", "defaultTextInputStyle",    "defaultTableStyle",
                                "defaultGraphNodeStyle",   "defaultContextMenuStyle"};
    std::string names[11];
    for (int k = 0; k < 11; ++k)
        ReadString(config, defaults[k], names[k], 255);
    auto pick = [&](int k, auto& list, auto*& slot) {
        // A sheet that does not name a default leaves the slot as an earlier sheet set it. A name
        // that FindStyle cannot resolve sets the slot to null instead.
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
    // The slot changes only after the style is built, so a default table style that looks up the
    // default during its own Load sees the earlier value, not itself.
    pick(8, m_tables, m_defaultTable);
    pick(9, m_graphNodes, m_defaultGraphNode);
    pick(10, m_contextMenus, m_defaultContextMenu);
}

bool StyleSheet::LoadTypedStyles(LuaConfig& config, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Stops at the first entry of unknown type. With types Button, Foo, Text, the button is looked
    // up and the text never is.
    for (const auto& [entry, type] : entries)
        if (!LoadStyle(config, type.c_str(), entry.c_str()))
            return false;
    return true;
}

bool StyleSheet::LoadStyle(LuaConfig& config, const char* type, const char* name)
{
    const std::string t = type != nullptr ? type : "";
    // Type names are compared exactly, case included. FindStyle's result is not needed, as the
    // list keeps the style; one already built as a default is found by name and not built twice.
    // The lists are separate, so a button and a text may share a name.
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
    // Only the type decides the result: a known type gives true even when FindStyle returned null.
    return true;
}

}  // namespace UI
