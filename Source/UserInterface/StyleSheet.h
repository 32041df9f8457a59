// The style sheet: named prototype controls ("styles") of eleven kinds, a default style per kind
// and named string attributes, loaded from the style sheets the interface settings file lists.
// Styles are built on demand from the last loaded sheet's section (or a screen file's own table of
// that name) and stay for the run. A broken settings file or sheet is reported and the interface
// goes on without those styles. Game thread only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class LuaConfig;

namespace UI {

class InterfaceElement;
class NewText;
class ScrollView;
class TextButton;
class NewScrollBar;
class NewListBox;
class NewDropDownListBox;
class NewTextInput;
class Table;
class GraphNode;
class ContextMenu;

class StyleSheet {
public:
    static StyleSheet* i();
    // The singleton when it exists (null otherwise); never creates it.
    static StyleSheet* Existing() { return s_instance; }
    // Creates the singleton and loads the settings file; false when it already exists.
    static bool Create(const char* settingsFile = "DATA:\\UI\\NewUI\\UISettings.lua");
    static void Destroy();

    // Loads one sheet's section; false when the file or section is missing or a style type is
    // unknown (reported; that sheet's load ends there).
    bool Load(const char* file, const char* section);
    bool LoadStyle(LuaConfig& config, const char* type, const char* name);

    InterfaceElement* FindElementStyle(LuaConfig& config, const char* name);
    NewText* FindTextStyle(LuaConfig& config, const char* name);
    ScrollView* FindScrollViewStyle(LuaConfig& config, const char* name);
    TextButton* FindButtonStyle(LuaConfig& config, const char* name);
    TextButton* FindButtonStyle(const char* name);
    NewScrollBar* FindScrollBarStyle(LuaConfig& config, const char* name);
    NewListBox* FindListBoxStyle(LuaConfig& config, const char* name);
    NewDropDownListBox* FindDropDownListBoxStyle(LuaConfig& config, const char* name);
    NewTextInput* FindTextInputStyle(LuaConfig& config, const char* name);
    Table* FindTableStyle(LuaConfig& config, const char* name);
    const char* FindAttribute(const char* name) const;

    InterfaceElement* DefaultElementStyle() const { return m_defaultElement; }
    NewText* DefaultTextStyle() const { return m_defaultText; }
    TextButton* DefaultButtonStyle() const { return m_defaultButton; }
    NewTextInput* DefaultTextInputStyle() const { return m_defaultTextInput; }
    NewScrollBar* DefaultScrollBarStyle() const { return m_defaultScrollBar; }
    ScrollView* DefaultScrollViewStyle() const { return m_defaultScrollView; }
    NewListBox* DefaultListBoxStyle() const { return m_defaultListBox; }
    NewDropDownListBox* DefaultDropDownListBoxStyle() const { return m_defaultDropDown; }
    Table* DefaultTableStyle() const { return m_defaultTable; }
    const std::string& Name() const { return m_name; }
    const std::string& FileName() const { return m_fileName; }
    size_t ElementStyleCount() const { return m_elements.size(); }
    size_t TextStyleCount() const { return m_texts.size(); }
    size_t ButtonStyleCount() const { return m_buttons.size(); }

    ~StyleSheet();

    // This edition's own kinds and members.
#include "Source/UserInterface/StyleSheetKinds.h"

private:
    StyleSheet() = default;
    template <class T>
    T* FindStyle(std::vector<T*>& list, LuaConfig& config, const char* name);
    // The defaults the current table (a sheet's section) names, each found or built.
    void LoadDefaults(LuaConfig& config);
    // The section's typed styles (entry key, type) in order; false when one failed.
    bool LoadTypedStyles(LuaConfig& config, const std::vector<std::pair<std::string, std::string>>& entries);

    std::string m_name;
    std::string m_fileName;
    bool m_pixelUV = false;
    std::vector<InterfaceElement*> m_elements;
    std::vector<NewText*> m_texts;
    std::vector<ScrollView*> m_scrollViews;
    std::vector<TextButton*> m_buttons;
    std::vector<NewScrollBar*> m_scrollBars;
    std::vector<NewListBox*> m_listBoxes;
    std::vector<NewDropDownListBox*> m_dropDowns;
    std::vector<NewTextInput*> m_textInputs;
    std::vector<Table*> m_tables;
    std::map<std::string, std::string> m_attributes;
    InterfaceElement* m_defaultElement = nullptr;
    NewText* m_defaultText = nullptr;
    ScrollView* m_defaultScrollView = nullptr;
    TextButton* m_defaultButton = nullptr;
    NewScrollBar* m_defaultScrollBar = nullptr;
    NewListBox* m_defaultListBox = nullptr;
    NewDropDownListBox* m_defaultDropDown = nullptr;
    NewTextInput* m_defaultTextInput = nullptr;
    Table* m_defaultTable = nullptr;
    static StyleSheet* s_instance;
};

// Copies a control's default style onto it, keeping the name it was made with.
template <class T>
void ApplyDefaultStyle(T& control, T* style, const char* name)
{
    if (style == nullptr || style == &control)
        return;
    control = *style;
    if (name != nullptr)
        control.SetName(name);
}

// Starts and stops the interface: the style sheets, then the screen manager.
bool StartupUserInterface();
bool ShutdownUserInterface();

}  // namespace UI
