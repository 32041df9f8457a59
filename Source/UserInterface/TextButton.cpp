// The text button (a button with one caption whose colour follows the button's state) and the
// radio button with its group membership.
#include <algorithm>

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// ---- text button ----

TextButton::TextButton(InterfaceElement* parent, const char* name, bool flag) : NewButton(parent, name, flag)
{
    // Every state starts in the caption's own colour, so a button built this way looks the same in
    // all states until something sets another colour.
    SetAllTextColors(m_text.color);
}

TextButton::TextButton(LuaConfig& config) : NewButton(nullptr, "", false)
{
    // The default style goes in before Load, so the description overrides it. With no sheet, or no
    // default style in it, the button keeps what the base constructor set.
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (TextButton* style = sheet->DefaultButtonStyle())
            CopyTextButton(*style);
    Load(config);
}

TextButton::TextButton(const TextButton& other) : NewButton(other), m_text(other.m_text)
{
    m_normalTextColor = other.m_normalTextColor;
    m_overTextColor = other.m_overTextColor;
    m_clickedTextColor = other.m_clickedTextColor;
    m_pressedTextColor = other.m_pressedTextColor;
    m_flashTextColor = other.m_flashTextColor;
    m_disabledTextColor = other.m_disabledTextColor;
}

void TextButton::SetAllTextColors(const Color_4b& c)
{
    m_normalTextColor = m_overTextColor = m_clickedTextColor = m_pressedTextColor = m_flashTextColor = m_disabledTextColor = c;
}

// Replaces the whole caption, text included, and not just the colours. Load therefore applies a
// style before it reads any caption settings of its own.
void TextButton::CopyTextButton(const TextButton& other)
{
    if (&other == this)
        return;
    CopyButton(other);
    m_text = other.m_text;
    m_normalTextColor = other.m_normalTextColor;
    m_overTextColor = other.m_overTextColor;
    m_clickedTextColor = other.m_clickedTextColor;
    m_pressedTextColor = other.m_pressedTextColor;
    m_flashTextColor = other.m_flashTextColor;
    m_disabledTextColor = other.m_disabledTextColor;
}

// Returns false and leaves the button untouched when there is no style sheet or no such style. A
// button that is itself the named style counts as found.
bool TextButton::CopyButtonStyle(LuaConfig& config, const std::string& name)
{
    StyleSheet* sheet = StyleSheet::Existing();
    TextButton* style = sheet != nullptr ? sheet->FindButtonStyle(config, name.c_str()) : nullptr;
    if (style == nullptr)
        return false;
    if (style != this)
        CopyTextButton(*style);
    return true;
}

void TextButton::Load(LuaConfig& config)
{
    // The template runs through this same function first, so any key read below overrides the
    // template's value.
    ReadTemplate(config, [&] { Load(config); });
    std::string styleName;
    // "style" is the older key for the same thing; the demo's screens use it.
    const bool named = ReadString(config, "buttonStyle", styleName, 254);
    // The older key is read only when "buttonStyle" gave nothing; if both are present,
    // "buttonStyle" wins and m_styleKeyTaken stays false.
    const bool older = !named && ReadString(config, "style", styleName, 254);
    if (named || older)
        CopyButtonStyle(config, styleName);
    // Both flags hold only during the base Load. They must be set after ReadTemplate, because a
    // nested Load for the template ends by clearing them.
    m_styleKeyTaken = older;
    m_templateRead = true;
    NewButton::Load(config, true, false);
    m_templateRead = false;
    m_styleKeyTaken = false;
    if (IsTable(config, "Text")) {
        config.PushTable("Text");
        m_text.Load(config);
        config.PopTable();
    }
    // Colours are read into this spare variable first, so a failed read leaves the button's colour
    // as it was.
    Color_4b c;
    if (config.DoesExist("textColor") && LoadColor(config, "textColor", c)) {
        m_text.color = c;
        m_text.dirty = true;
    }
    const struct {
        const char* key;
        Color_4b* colour;
    } keys[] = {{"overTextColor", &m_overTextColor},       {"pressedTextColor", &m_pressedTextColor},
                {"clickedTextColor", &m_clickedTextColor}, {"flashTextColor", &m_flashTextColor},
                {"disabledTextColor", &m_disabledTextColor}};
    for (const auto& k : keys)
        if (config.DoesExist(k.key) && LoadColor(config, k.key, c))
            *k.colour = c;
    // Read last, so this text replaces a caption that came from the template, the style or the
    // "Text" table.
    std::wstring text;
    if (ReadLocalised(config, "text", text, 2048, 1023))
        SetText(text.c_str(), true);
    // RenderFore overwrites m_text.color with the colour of the current state, so the normal
    // colour needs its own copy, taken once every source has been read.
    m_normalTextColor = m_text.color;
    m_text.sector = m_layout.sector;
}

void TextButton::SetText(const wchar_t* text, bool fancy)
{
    if (m_text.SetText(text, fancy))
        AddLayoutStatus(3);
}

void TextButton::SetTextc(const char* text, bool fancy)
{
    if (m_text.SetTextc(text, fancy))
        AddLayoutStatus(3);
}

bool TextButton::Layout_AdjustHoldSize(int w, int h)
{
    // The scale is brought up to date before measuring, or the size would be that of the caption
    // at its old scale.
    if (m_text.scale != m_layout.computedScale) {
        m_text.scale = m_layout.computedScale;
        m_text.dirty = true;
    }
    long tw = 0, th = 0;
    m_text.GetSize(tw, th);
    // The hold size never falls below the caption, nor below 6 either way. Asked for 100 by 4 with
    // a caption of 140 by 3, it becomes 140 by 6.
    tw = std::max(tw, 6L);
    th = std::max(th, 6L);
    int hw = std::max(w, static_cast<int>(tw)), hh = std::max(h, static_cast<int>(th));
    return m_layout.SetHoldFromPixels(&hw, &hh);
}

void TextButton::RenderFore(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    const Rect_i& f = m_layout.frameRect;
    const Rect_i r{f.x + offset.x, f.y + offset.y, f.width, f.height};
    const int left = std::max(r.x, clip.x), top = std::max(r.y, clip.y);
    const int right = std::min(r.x + r.width, clip.x + clip.width), bottom = std::min(r.y + r.height, clip.y + clip.height);
    // With x 90, width 40 and a clip from 0 to 100, left is 90 and right is 100, so 10 pixels
    // show. With no overlap the caption is skipped, but the base RenderFore below still runs.
    if (right - left > 0 && bottom - top > 0) {
        Color_4b colour = m_normalTextColor;
        // Zero alpha means the colour is not set; the state then falls back to another colour, in
        // the end the normal one.
        auto set = [](const Color_4b& c) { return c.a != 0; };
        const bool navSelected = NewUIScreenManager::ms_UINavSelectedElement == this;
        // The order of these tests is the priority: disabled, flashing, clicked, pressed, then
        // hovered or selected by navigation.
        if (!(flags & 1)) {
            if (set(m_disabledTextColor))
                colour = m_disabledTextColor;
        } else if (m_flashOn) {
            if (set(m_flashTextColor))
                colour = m_flashTextColor;
            else if (set(m_overTextColor))
                colour = m_overTextColor;
        } else if (m_pressState == 1 && m_mouseOver) {
            if (set(m_clickedTextColor))
                colour = m_clickedTextColor;
            else if (set(m_pressedTextColor))
                colour = m_pressedTextColor;
        } else if (m_pressed) {
            // A pressed button under the pointer never reaches the hover test, so without a
            // pressed colour it shows the normal one, not the over colour.
            if (set(m_pressedTextColor))
                colour = m_pressedTextColor;
        } else if ((navSelected || m_mouseOver) && m_flashCount == 0) {
            if (set(m_overTextColor))
                colour = m_overTextColor;
        }
        // The caption is marked dirty only when the colour really changes, not on every frame.
        if (colour != m_text.color) {
            m_text.color = colour;
            m_text.dirty = true;
        }
        if (m_text.scale != m_layout.computedScale) {
            m_text.scale = m_layout.computedScale;
            m_text.dirty = true;
        }
        m_text.Draw(r, Rect_i{left, top, right - left, bottom - top});
    }
    InterfaceElement::RenderFore(offset, clip, flags);
}

// ---- radio items ----

RadioButton::RadioButton(InterfaceElement* parent, const char* name) : TextButton(parent, name, false), RadioItem(nullptr, false) {}

RadioButton::RadioButton(LuaConfig& config) : TextButton(nullptr, "unamedRadioButton", false), RadioItem(nullptr, false)
{
    // The base was built without the default style, so this constructor, unlike TextButton's, does
    // not start from it.
    TextButton::Load(config);
    // Set after Load, so nothing in the description can turn toggling off.
    m_toggle = true;
}

// A copy joins a group only when it is added to a parent: the group of the button copied from may
// be gone before the copy is, and its list does not hold the copy.
RadioButton::RadioButton(const RadioButton& other) : TextButton(other), RadioItem(nullptr, other.m_radioSelected)
{
    m_selectionSignal = other.m_selectionSignal;
}

void RadioButton::SetSelected(bool selected)
{
    RadioItem::SetSelected(selected);
    SetPressed(selected);
    // Fires after the selected and pressed states are updated, so handlers see the new state. It
    // fires on every call with true, even if the button was already selected.
    if (selected)
        m_selectionSignal.Fire(static_cast<InterfaceElement*>(this));
}

void RadioButton::OnMouseClicked(const Vector_2i& point, const MouseButton& button)
{
    SetSelected(true);
    NewButton::OnMouseClicked(point, button);
    // Pressed is set again because the base click handler runs after the selection; whatever it
    // does to a toggle button, clicking a selected radio button leaves it pressed.
    SetPressed(true);
}

}  // namespace UI
