/*
 * Buttons here build on one another: a plain button turns a click into a signal and paints a
 * colour over itself while hovered or pressed, a text button adds a label with one colour per
 * state, and a radio button adds a selectable item that may belong to a group. Loading runs from
 * the general to the specific, so a named style comes first and the button's own table overrides
 * it. Drawing also starts with the base, and the label is marked dirty when its scale or state
 * colour has changed.
 */
#include "Source/UserInterface/Controls.h"

#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

NewButton::NewButton(InterfaceElement* parent, const char* name, bool) : InterfaceElement(parent, name) {}

NewButton::NewButton(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config, false, false); }

NewButton::NewButton(const NewButton& other) : InterfaceElement(nullptr, nullptr) { *this = other; }

NewButton& NewButton::operator=(const NewButton& other)
{
    InterfaceElement::operator=(other);
    m_pressedColor = other.m_pressedColor;
    m_hoverColor = other.m_hoverColor;
    return *this;
}

void NewButton::Load(LuaConfig& config, bool, bool)
{
    // The button's own colours are read between the base keys and the children. An absent colour
    // key leaves the current value, so a colour copied from a style survives.
    InterfaceElement::LoadNoChildren(config);
    if (config.DoesExist("pressedColor"))
        LoadColor(config, "pressedColor", m_pressedColor);
    if (config.DoesExist("hoverColor"))
        LoadColor(config, "hoverColor", m_hoverColor);
    InterfaceElement::LoadJustChildren(config);
}

void NewButton::OnMouseClicked(const Vector_2i&, const MouseButton&) { m_clickSignal.Fire(this); }

void NewButton::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    RenderBaseIE(offset, clip, flags);
    // Pressed wins over hover. The overlay goes on top of the base drawing and is skipped when bit
    // 0 of the flags is clear, the disabled state, or when the chosen colour has zero alpha.
    const Color_4b& over = m_pressed ? m_pressedColor : m_hoverColor;
    if ((flags & 1) && (m_pressed || m_mouseOver) && over.a != 0) {
        const Rect_i& f = m_layout.frameRect;
        FillRect(over, Rect_i{f.x + offset.x, f.y + offset.y, f.width, f.height}, clip);
    }
}

TextButton::TextButton(InterfaceElement* parent, const char* name, bool flag) : NewButton(parent, name, flag)
{
    for (Color_4b& c : m_textColors)
        c = m_text.color;
}

// Uses the base constructor that does not load, so the table is read once, by Load below, after
// all four colours have a starting value.
TextButton::TextButton(LuaConfig& config) : NewButton(nullptr, nullptr, false)
{
    for (Color_4b& c : m_textColors)
        c = m_text.color;
    Load(config);
}

TextButton::TextButton(const TextButton& other) : NewButton(other), m_text(other.m_text)
{
    for (int i = 0; i < 4; ++i)
        m_textColors[i] = other.m_textColors[i];
}

void TextButton::Load(LuaConfig& config)
{
    std::string styleName;
    // The style must be copied before any key is read, or it would overwrite what the table sets.
    // A button that is itself the style found is not copied onto itself.
    if (ReadString(config, "style", styleName, 255) && StyleSheet::Existing() != nullptr)
        if (TextButton* style = StyleSheet::Existing()->FindButtonStyle(config, styleName.c_str()))
            if (style != this)
                CopyTextButton(*style);
    m_styleKeyTaken = true;
    NewButton::Load(config, false, false);
    m_styleKeyTaken = false;
    if (IsTable(config, "Text")) {
        config.PushTable("Text");
        m_text.Load(config);
        config.PopTable();
        // The label's colour becomes the colour of every state, and the separate keys below then
        // replace single ones. With a white label and only textHoverColor set to red, the button
        // is red on hover and white otherwise.
        for (Color_4b& c : m_textColors)
            c = m_text.color;
    }
    // The order fixes the meaning of m_textColors: 0 normal, 1 hover, 2 pressed, 3 disabled.
    // OnEnable and RenderBase index it the same way.
    const char* keys[4] = {"textColor", "textHoverColor", "textPressedColor", "textDisabledColor"};
    for (int i = 0; i < 4; ++i)
        if (config.DoesExist(keys[i]))
            LoadColor(config, keys[i], m_textColors[i]);
    m_text.color = m_enabled ? m_textColors[0] : m_textColors[3];
    std::wstring text;
    if (ReadLocalised(config, "text", text, 2047))
        m_text.SetText(text.c_str(), true);
    m_text.sector = m_layout.sector;
}

void TextButton::CopyTextButton(const TextButton& other)
{
    NewButton::operator=(other);
    m_text = other.m_text;
    for (int i = 0; i < 4; ++i)
        m_textColors[i] = other.m_textColors[i];
}

void TextButton::SetText(const wchar_t* text, bool fancy)
{
    if (m_text.SetText(text, fancy))
        AddLayoutStatus(3);
}

void TextButton::OnEnable(bool enabled)
{
    m_text.color = enabled ? m_textColors[0] : m_textColors[3];
    m_text.dirty = true;
}

void TextButton::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    NewButton::RenderBase(offset, clip, flags);
    if (m_layout.computedScale != m_text.scale) {
        m_text.scale = m_layout.computedScale;
        m_text.dirty = true;
    }
    // Disabled beats pressed, pressed beats hover, and hover beats normal.
    const Color_4b wanted = !(flags & 1) ? m_textColors[3] : m_pressed ? m_textColors[2] : m_mouseOver ? m_textColors[1] : m_textColors[0];
    if (wanted != m_text.color) {
        m_text.color = wanted;
        m_text.dirty = true;
    }
    const Rect_i& in = m_layout.innerRect;
    const Rect_i r{in.x + offset.x, in.y + offset.y, in.width, in.height};
    // The label is placed in the whole inner rectangle but clipped to its overlap with the clip.
    // An inner span of 10 to 110 and a clip of 50 to 200 leave 50 to 110, a width of 60. An empty
    // overlap draws nothing.
    const int left = std::max(r.x, clip.x), top = std::max(r.y, clip.y);
    const int right = std::min(r.x + r.width, clip.x + clip.width), bottom = std::min(r.y + r.height, clip.y + clip.height);
    if (right <= left || bottom <= top)
        return;
    m_text.Draw(r, Rect_i{left, top, right - left, bottom - top});
}

void RadioItem::SetSelected(bool selected) { m_selected = selected; }

void RadioButton::OnMouseClicked(const Vector_2i& p, const MouseButton& b)
{
    // The group is cleared before this item is selected; the other way round, the clearing could
    // undo the new selection.
    if (m_group != nullptr)
        m_group->UnselectAllRadioItems();
    m_item.SetSelected(true);
    TextButton::OnMouseClicked(p, b);
}

}  // namespace UI
