// Least form (the legacy screens and style sheets replace this least sheet).
#include "Source/UserInterface/StyleSheet.h"

#include <algorithm>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

StyleSheet* StyleSheet::s_instance = nullptr;

namespace {

const char* const kElementStyles = "ElementStyles";
const char* const kTextStyles = "TextStyles";
const char* const kButtonStyles = "ButtonStyles";

}  // namespace

StyleSheet* StyleSheet::i()
{
    if (s_instance == nullptr)
        s_instance = new StyleSheet();
    return s_instance;
}

void StyleSheet::Destroy()
{
    delete s_instance;
    // Back to null so that Existing() reports no sheet and the next i() makes a fresh one.
    s_instance = nullptr;
}

// Answers from the map first, so a style is built once and later calls share the same object,
// which the map owns. Null means no name, no sheet file, no such entry, or a name already on the
// building list.
template <class T>
static T* BuildStyle(LuaConfig* sheet, const char* section, const char* name, std::vector<std::string>& building,
                     std::map<std::string, std::unique_ptr<T>>& styles)
{
    if (name == nullptr)
        return nullptr;
    auto it = styles.find(name);
    if (it != styles.end())
        return it->second.get();
    // A style asked for while it is still being built is a cycle: not found.
    if (sheet == nullptr || std::find(building.begin(), building.end(), name) != building.end())
        return nullptr;
    // Looked up from the sheet's globals: a style asks for others while its own table is open.
    sheet->PushGlobalTable();
    T* style = nullptr;
    if (IsTable(*sheet, section)) {
        sheet->PushTable(section);
        if (IsTable(*sheet, name)) {
            sheet->PushTable(name);
            // The name is listed only while the constructor runs, since that is when the new style
            // may ask the sheet for others and come back into this function.
            building.push_back(name);
            style = new T(*sheet);
            building.pop_back();
            sheet->PopTable();
            styles[name].reset(style);
        }
        sheet->PopTable();
    }
    sheet->PopTable();
    return style;
}

bool StyleSheet::Load(const char* file)
{
    // Loaded into a local first, so a file that fails leaves the current config and styles
    // untouched.
    auto config = std::make_unique<LuaConfig>("stylesheet");
    if (file == nullptr || !config->LoadFile(file))
        return false;
    m_config = std::move(config);
    // Clearing deletes the styles, so pointers handed out before a successful load must not be
    // used after it.
    m_elements.clear();
    m_texts.clear();
    m_buttons.clear();
    // The order matters because the building list holds bare names: a button "default" that asks
    // for the text "default" gets it from the map, but were the text not built yet, the equal name
    // would be refused as a cycle.
    BuildStyle(m_config.get(), kTextStyles, "default", m_building, m_texts);
    BuildStyle(m_config.get(), kElementStyles, "default", m_building, m_elements);
    BuildStyle(m_config.get(), kButtonStyles, "default", m_building, m_buttons);
    return true;
}

// The caller's config is not read; the style comes from the sheet's own file or from those added
// ready-made.
InterfaceElement* StyleSheet::FindElementStyle(LuaConfig&, const char* name)
{
    return BuildStyle(m_config.get(), kElementStyles, name, m_building, m_elements);
}

NewText* StyleSheet::FindTextStyle(LuaConfig&, const char* name)
{
    return BuildStyle(m_config.get(), kTextStyles, name, m_building, m_texts);
}

TextButton* StyleSheet::FindButtonStyle(LuaConfig&, const char* name)
{
    return BuildStyle(m_config.get(), kButtonStyles, name, m_building, m_buttons);
}

TextButton* StyleSheet::FindButtonStyle(const char* name)
{
    return BuildStyle(m_config.get(), kButtonStyles, name, m_building, m_buttons);
}

bool StyleSheet::StyleNamesItself(const char* name) const
{
    // Only the innermost name counts: while A builds B the list is A, B, so asking about A gives
    // false and about B true.
    return name != nullptr && !m_building.empty() && m_building.back() == name;
}

const char* StyleSheet::FindAttribute(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto it = m_attributes.find(name);
    if (it != m_attributes.end())
        return it->second.c_str();
    // From the sheet's globals: a style asks while its own table is open.
    std::string value;
    bool found = false;
    if (m_config != nullptr) {
        m_config->PushGlobalTable();
        if (IsTable(*m_config, "Attributes")) {
            m_config->PushTable("Attributes");
            found = ReadString(*m_config, name, value, 255);
            m_config->PopTable();
        }
        m_config->PopTable();
    }
    if (found) {
        // Caching gives the returned characters an owner that outlives this call, as value is a
        // local. Map entries stay put when others are added, so the pointer holds until this
        // attribute is set again.
        auto* self = const_cast<StyleSheet*>(this);
        return self->m_attributes.emplace(name, value).first->second.c_str();
    }
    dbTracefAux("Attribute %s not found in stylesheet!", name);
    return nullptr;
}

// Only looks in the map and builds nothing, so it is null until Load has built a "default" or one
// was added.
InterfaceElement* StyleSheet::DefaultElementStyle() const
{
    auto it = m_elements.find("default");
    return it != m_elements.end() ? it->second.get() : nullptr;
}

NewText* StyleSheet::DefaultTextStyle() const
{
    auto it = m_texts.find("default");
    return it != m_texts.end() ? it->second.get() : nullptr;
}

TextButton* StyleSheet::DefaultButtonStyle() const
{
    auto it = m_buttons.find("default");
    return it != m_buttons.end() ? it->second.get() : nullptr;
}

// Takes ownership: reset deletes the style held under that name before, so pointers to the old one
// end here.
void StyleSheet::AddElementStyle(const char* name, InterfaceElement* style) { m_elements[name].reset(style); }
void StyleSheet::AddTextStyle(const char* name, NewText* style) { m_texts[name].reset(style); }
void StyleSheet::AddButtonStyle(const char* name, TextButton* style) { m_buttons[name].reset(style); }

}  // namespace UI
