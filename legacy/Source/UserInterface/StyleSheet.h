// The legacy style sheet as far as the elements and controls reach it: named element, text and
// button styles, a default of each kind, and string attributes (colours such as "200,200,0,255").
// The sheet owns its styles, built from its file when first asked for or added already built; a
// style is copied onto an element with the class's copy assignment.
// A least form: the legacy screens and style sheets complete it: the sheets of the interface's
// settings file and its sections, the other control kinds.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class LuaConfig;

namespace UI {

class InterfaceElement;
class NewText;
class TextButton;

// stand-in: qv_uitoolkit_prevel
class StyleSheet {
public:
    // The sheet, made on first use.
    static StyleSheet* i();
    // The sheet when it exists (null otherwise); never creates it.
    static StyleSheet* Existing() { return s_instance; }
    static void Destroy();

    // A sheet file: its tables "ElementStyles", "TextStyles" and "ButtonStyles" hold styles keyed
    // by name (loaded as a frame, a text and a text button when first asked for; "default" is the
    // kind's default, built at once), "Attributes" strings by name. False when the file does not
    // run (the sheet keeps what it had).
    bool Load(const char* file);

    InterfaceElement* FindElementStyle(LuaConfig& config, const char* name);
    NewText* FindTextStyle(LuaConfig& config, const char* name);
    TextButton* FindButtonStyle(LuaConfig& config, const char* name);
    TextButton* FindButtonStyle(const char* name);
    const char* FindAttribute(const char* name) const;
    // Whether `name` is the element style being built right now: a style that names itself,
    // which its loader skips. Any other style still being built is not found (a cycle).
    bool StyleNamesItself(const char* name) const;

    InterfaceElement* DefaultElementStyle() const;
    NewText* DefaultTextStyle() const;
    TextButton* DefaultButtonStyle() const;

    // The sheet owns what it is given; a name given again replaces its style.
    void AddElementStyle(const char* name, InterfaceElement* style);
    void AddTextStyle(const char* name, NewText* style);
    void AddButtonStyle(const char* name, TextButton* style);
    void SetAttribute(const char* name, const char* value) { m_attributes[name] = value; }

private:
    static StyleSheet* s_instance;
    std::map<std::string, std::unique_ptr<InterfaceElement>> m_elements;
    std::map<std::string, std::unique_ptr<NewText>> m_texts;
    std::map<std::string, std::unique_ptr<TextButton>> m_buttons;
    std::map<std::string, std::string> m_attributes;
    // The sheet's file, kept open: its element, text and button styles are built when first asked.
    std::unique_ptr<LuaConfig> m_config;
    std::vector<std::string> m_building;
};

}  // namespace UI
