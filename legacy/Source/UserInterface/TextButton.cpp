// The legacy text button: a button with a text whose colour follows the button's state.
#include "Source/UserInterface/Button.h"

#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

TextButton::TextButton(InterfaceElement* parent, const char* name, bool toggle) : NewButton(parent, name, toggle) {}

// The default style is copied whole before Load, so keys in the description override it. The check
// against this covers the case where the button being built is itself the sheet's default.
TextButton::TextButton(LuaConfig& config) : NewButton(nullptr, "", false)
{
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (TextButton* style = sheet->DefaultButtonStyle())
            if (style != this)
                *this = *style;
    Load(config);
}

// The base is built with its Unloaded tag and then filled by assignment, so copy construction and
// assignment share one list of fields.
TextButton::TextButton(const TextButton& other) : NewButton(Unloaded{}) { *this = other; }

TextButton& TextButton::operator=(const TextButton& other)
{
    if (&other != this) {
        NewButton::operator=(other);
        CopyTextButton(other);
    }
    return *this;
}

// Copies only what this class adds to the button; a new text colour has to be added here too, or
// styles and copies lose it.
void TextButton::CopyTextButton(const TextButton& o)
{
    m_text = o.m_text;
    m_overTextColor = o.m_overTextColor;
    m_clickedTextColor = o.m_clickedTextColor;
    m_pressedTextColor = o.m_pressedTextColor;
    m_flashTextColor = o.m_flashTextColor;
    m_disabledTextColor = o.m_disabledTextColor;
}

void TextButton::Load(LuaConfig& config)
{
    // The whole style (text and text colours too) is copied before the button's keys.
    std::string style;
    if (ReadString(config, "buttonStyle", style, 255))
        if (StyleSheet* sheet = StyleSheet::Existing())
            if (TextButton* found = sheet->FindButtonStyle(config, style.c_str()))
                if (found != this)
                    *this = *found;
    // Later reads win: the button's keys and the "Text" table go over the style, then "textColor"
    // replaces the colour from that table, and "text" replaces its string.
    NewButton::Load(config, true);
    if (IsTable(config, "Text")) {
        config.PushTable("Text");
        m_text.Load(config);
        config.PopTable();
    }
    const struct {
        const char* key;
        Color_4b* colour;
    } colours[] = {{"overTextColor", &m_overTextColor},
                   {"clickedTextColor", &m_clickedTextColor},
                   {"pressedTextColor", &m_pressedTextColor},
                   {"flashTextColor", &m_flashTextColor},
                   {"disabledTextColor", &m_disabledTextColor}};
    for (const auto& c : colours)
        if (config.DoesExist(c.key))
            LoadColor(config, c.key, *c.colour);
    if (config.DoesExist("textColor") && LoadColor(config, "textColor", m_text.color))
        m_text.dirty = true;
    std::wstring localised;
    if (ReadLocalised(config, "text", localised, 2048))
        m_text.SetText(localised.c_str(), true);
}

void TextButton::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    NewButton::Draw2(origin, clip);
    if (!m_visible)
        return;
    // Null means the text keeps its own colour. An alpha of 0 marks a state colour as unset, so it
    // is never chosen.
    const Color_4b* state = nullptr;
    auto use = [&state](const Color_4b& colour) {
        if (colour.a != 0)
            state = &colour;
    };
    // The first matching state decides, and an unset colour does not fall through to the next
    // branch: a disabled button under the mouse with no disabled colour keeps its own colour, not
    // the hover one.
    if (!m_enabled) {
        use(m_disabledTextColor);
    } else if (m_flashLit) {
        use(m_flashTextColor.a != 0 ? m_flashTextColor : m_overTextColor);
    } else if (m_held == 1 && m_mouseOver) {
        use(m_clickedTextColor.a != 0 ? m_clickedTextColor : m_pressedTextColor);
    } else if (m_pressed) {
        use(m_pressedTextColor);
    } else if (m_mouseOver && m_flashCount == 0) {
        use(m_overTextColor);
    }
    // The state colour is only lent to the text for this draw. It is put back and the text marked
    // dirty again, so the next draw does not reuse it.
    const Color_4b own = m_text.color;
    if (state != nullptr) {
        m_text.color = *state;
        m_text.dirty = true;
    }
    m_text.Draw(Rect_i{origin.x + m_marginWidth, origin.y + m_marginHeight, m_size.width - 2 * m_marginWidth,
                       m_size.height - 2 * m_marginHeight},
                clip);
    if (state != nullptr) {
        m_text.color = own;
        m_text.dirty = true;
    }
}

}  // namespace UI
