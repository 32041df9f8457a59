// The legacy button: its loading, its look by state, the click's toggle and sounds, and the flash.
#include "Source/UserInterface/Button.h"

#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The factory reads from the table on top of the config's stack, so the push and the pop must stay
// paired. Load calls this only after IsTable has confirmed the key.
std::shared_ptr<Graphic> ReadGraphic(LuaConfig& config, const char* key)
{
    config.PushTable(key);
    std::shared_ptr<Graphic> graphic = SharedGraphicFactory::Instance()->Create(config);
    config.PopTable();
    return graphic;
}

// Returns false and leaves the colour alone when the key is absent, so an inherited colour
// survives. Load uses the result to pass a pressed colour on to the clicked one.
bool ReadColour(LuaConfig& config, const char* key, Color_4b& colour)
{
    return config.DoesExist(key) && LoadColor(config, key, colour);
}

}  // namespace

NewButton::NewButton(InterfaceElement* parent, const char* name, bool toggle) : InterfaceElement(parent, name)
{
    // The fallback look when there is no default style: every state draws in the element's own
    // colours.
    TakeStateColoursFromElement();
    // The default button style's settings, under this button's own name.
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (TextButton* style = sheet->DefaultButtonStyle())
            if (static_cast<NewButton*>(style) != this) {
                // The qualified call copies only the NewButton part of the style, which is a
                // TextButton. The element part is copied with it, so the name has to be set again.
                NewButton::operator=(*style);
                SetName(name);
            }
    // Set after the style copy, which would otherwise replace the caller's choice with the style's
    // toggle setting.
    m_toggleButton = toggle;
}

NewButton::NewButton(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    TakeStateColoursFromElement();
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (TextButton* style = sheet->DefaultButtonStyle())
            NewButton::operator=(*style);
    // The default style is in place by now, so Load only has to change what the config mentions;
    // false lets a "buttonStyle" there replace it.
    Load(config, false);
}

NewButton::NewButton(const NewButton& other) : InterfaceElement(Unloaded{}) { *this = other; }

NewButton& NewButton::operator=(const NewButton& other)
{
    if (&other != this) {
        InterfaceElement::operator=(other);
        CopyButton(other);
    }
    return *this;
}

// Graphics are shared, not duplicated: restarting an animation through one button shows on every
// button holding the same graphic. The flash count, timer and phase and the held state are not
// copied, so a button assigned to while flashing goes on flashing. A new setting must be added
// here or copies lose it.
void NewButton::CopyButton(const NewButton& o)
{
    m_toggleButton = o.m_toggleButton;
    m_pressed = o.m_pressed;
    m_overGraphic = o.m_overGraphic;
    m_clickedGraphic = o.m_clickedGraphic;
    m_pressedGraphic = o.m_pressedGraphic;
    m_flashGraphic = o.m_flashGraphic;
    m_disabledPressedGraphic = o.m_disabledPressedGraphic;
    m_disabledUnpressedGraphic = o.m_disabledUnpressedGraphic;
    m_overColor = o.m_overColor, m_clickedColor = o.m_clickedColor;
    m_pressedColor = o.m_pressedColor, m_flashColor = o.m_flashColor;
    m_overBorderColor = o.m_overBorderColor, m_clickedBorderColor = o.m_clickedBorderColor;
    m_pressedBorderColor = o.m_pressedBorderColor, m_flashBorderColor = o.m_flashBorderColor;
    m_flashSpeed = o.m_flashSpeed;
    m_soundOnButtonPressed = o.m_soundOnButtonPressed;
    m_soundOnButtonUnpressed = o.m_soundOnButtonUnpressed;
}

void NewButton::TakeStateColoursFromElement()
{
    m_overColor = m_clickedColor = m_pressedColor = m_flashColor = m_backgroundColor;
    m_overBorderColor = m_clickedBorderColor = m_pressedBorderColor = m_flashBorderColor = m_borderColor;
}

// Later reads override earlier ones, so the order matters: style, element settings, then the
// button's own keys. With a "buttonStyle" key the state colours stay as the style gave them, even
// if the config changes the background; without one they are reset to the background and border
// just loaded. Pass styleAlreadyCopied as true when the caller has already assigned the style, and
// only the settings on top are read.
void NewButton::Load(LuaConfig& config, bool styleAlreadyCopied)
{
    std::string style;
    if (ReadString(config, "buttonStyle", style, 255)) {
        if (!styleAlreadyCopied)
            if (StyleSheet* sheet = StyleSheet::Existing())
                if (TextButton* found = sheet->FindButtonStyle(config, style.c_str()))
                    if (static_cast<NewButton*>(found) != this)
                        NewButton::operator=(*found);
        InterfaceElement::Load(config);
    } else {
        InterfaceElement::Load(config);
        TakeStateColoursFromElement();
    }
    ReadBool(config, "toggleButton", m_toggleButton);
    ReadBool(config, "pressed", m_pressed);
    if (IsTable(config, "DefaultGraphic"))
        m_backgroundGraphic = ReadGraphic(config, "DefaultGraphic");
    if (IsTable(config, "OverGraphic"))
        m_overGraphic = ReadGraphic(config, "OverGraphic");
    // One key serves both looks, and "ClickedGraphic" is read after it so that it can replace the
    // clicked one alone. In the other order the pressed graphic would overwrite it.
    if (IsTable(config, "PressedGraphic"))
        m_clickedGraphic = m_pressedGraphic = ReadGraphic(config, "PressedGraphic");
    if (IsTable(config, "ClickedGraphic"))
        m_clickedGraphic = ReadGraphic(config, "ClickedGraphic");
    if (IsTable(config, "DisabledPressedGraphic")) {
        // Draw2 overwrites m_disabledGraphic on each disabled draw, so the graphic for the
        // untoggled state is kept aside here, after the element has loaded it.
        m_disabledUnpressedGraphic = m_disabledGraphic;
        m_disabledPressedGraphic = ReadGraphic(config, "DisabledPressedGraphic");
    }
    if (IsTable(config, "FlashGraphic"))
        m_flashGraphic = ReadGraphic(config, "FlashGraphic");
    ReadColour(config, "overColor", m_overColor);
    // The same fallback as for the graphics: a config with only "pressedColor" colours the clicked
    // state too, while a "clickedColor" read next wins over it.
    if (ReadColour(config, "pressedColor", m_pressedColor))
        m_clickedColor = m_pressedColor;
    ReadColour(config, "clickedColor", m_clickedColor);
    ReadColour(config, "flashColor", m_flashColor);
    ReadColour(config, "overBorderColor", m_overBorderColor);
    if (ReadColour(config, "pressedBorderColor", m_pressedBorderColor))
        m_clickedBorderColor = m_pressedBorderColor;
    ReadColour(config, "clickedBorderColor", m_clickedBorderColor);
    ReadColour(config, "flashBorderColor", m_flashBorderColor);
    ReadInt(config, "flashSpeed", m_flashSpeed);
    ReadString(config, "soundOnButtonPressed", m_soundOnButtonPressed, 255);
    ReadString(config, "soundOnButtonUnpressed", m_soundOnButtonUnpressed, 255);
}

// The base class draws from its own background and border members, so the look for the current
// state is put into them for the length of one draw and then taken out again.
void NewButton::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    if (!m_enabled) {
        // Without a pressed variant the element's disabled graphic is left as it is, whatever the
        // toggle state.
        if (m_disabledPressedGraphic != nullptr)
            m_disabledGraphic = m_pressed ? m_disabledPressedGraphic : m_disabledUnpressedGraphic;
        InterfaceElement::Draw2(origin, clip);
        return;
    }
    const Color_4b* fill = nullptr;
    const Color_4b* border = nullptr;
    const std::shared_ptr<Graphic>* graphic = nullptr;
    if (m_flashLit) {
        fill = &m_flashColor, border = &m_flashBorderColor;
        // A button without a flash graphic flashes with its over graphic; if that is null too,
        // only the colours change.
        graphic = m_flashGraphic != nullptr ? &m_flashGraphic : &m_overGraphic;
    } else if (m_held == 1 && m_mouseOver) {
        fill = &m_clickedColor, border = &m_clickedBorderColor, graphic = &m_clickedGraphic;
    } else if (m_pressed) {
        fill = &m_pressedColor, border = &m_pressedBorderColor, graphic = &m_pressedGraphic;
    } else if (m_mouseOver && m_flashCount == 0) {
        // The hover look waits until no flashes are pending; otherwise a button under the mouse
        // would show it in the dark phases and the blinking would be hard to see.
        fill = &m_overColor, border = &m_overBorderColor, graphic = &m_overGraphic;
    }
    if (fill == nullptr) {
        InterfaceElement::Draw2(origin, clip);
        return;
    }
    // The shared pointers are copied, not referenced, which keeps the button's own graphics alive
    // while the members hold the state's.
    const Color_4b ownFill = m_backgroundColor, ownBorder = m_borderColor;
    const std::shared_ptr<Graphic> ownGraphic = m_backgroundGraphic, ownGraphic2 = m_backgroundGraphic2;
    m_backgroundColor = *fill;
    m_borderColor = *border;
    if (*graphic != nullptr) {
        m_backgroundGraphic = *graphic;
        // The second graphic is replaced only where the element has one, so a state does not add a
        // layer.
        if (m_backgroundGraphic2 != nullptr)
            m_backgroundGraphic2 = *graphic;
    }
    InterfaceElement::Draw2(origin, clip);
    // Every path past the swap must reach these lines, or the state's look would become the
    // button's own and be saved as such by the next draw.
    m_backgroundColor = ownFill;
    m_borderColor = ownBorder;
    m_backgroundGraphic = ownGraphic;
    m_backgroundGraphic2 = ownGraphic2;
}

void NewButton::OnMousePressed(const Vector_2i&, const MouseButton& button)
{
    // Other mouse buttons leave the held state as it was.
    if (button.buttons & MB_LeftDown)
        m_held = 1;
}

void NewButton::OnMouseReleased(const Vector_2i&, const MouseButton&) { m_held = 0; }

void NewButton::OnMouseClicked(const Vector_2i&, const MouseButton&)
{
    if (m_toggleButton) {
        // Flipped before the sound and the callbacks, so both go by the new state.
        m_pressed = !m_pressed;
        UISoundManager::Instance()->PlaySoundA(m_pressed ? m_soundOnButtonPressed.c_str()
                                                         : m_soundOnButtonUnpressed.c_str());
    }
    // A callback may add another; the list is read again after each call.
    for (size_t i = 0; i < m_buttonClickedCallbacks.size(); ++i)
        m_buttonClickedCallbacks[i](this);
}

void NewButton::OnMouseEnter(const Vector_2i&, const MouseButton&)
{
    if (m_overGraphic != nullptr)
        m_overGraphic->ResetAnim();
}

void NewButton::OnMouseExit(const Vector_2i&, const MouseButton&)
{
    // A button toggled down keeps its held state, so it shows the clicked look again if the mouse
    // comes back before the release.
    if (!(m_toggleButton && m_pressed))
        m_held = 0;
    if (m_backgroundGraphic != nullptr)
        m_backgroundGraphic->ResetAnim();
}

// Each time the timer runs out the phase flips, and a flash is counted off at the end of its lit
// phase. With one flash pending, the timer at 0 and a speed of 500, the first update lights the
// button; once 500 ms have passed it goes dark and the count drops to 0.
void NewButton::OnUpdate(unsigned int milliseconds)
{
    // Widened to 64 bits so that the unsigned time and the signed timer compare by value.
    if (static_cast<int64_t>(milliseconds) < m_flashTimer) {
        m_flashTimer -= static_cast<int32_t>(milliseconds);
        return;
    }
    if (m_flashCount > 0) {
        if (m_flashLit)
            --m_flashCount;
        m_flashLit = !m_flashLit;
    }
    // Restarts at the full speed without carrying over surplus time, and also runs with no flashes
    // pending. That is why StartFlash zeroes the timer: the first flash would otherwise wait out
    // the remainder.
    m_flashTimer = m_flashSpeed;
}

// ---- radio buttons ----

RadioButton::RadioButton(InterfaceElement* parent, const char* name)
    : TextButton(parent, name, true), RadioItem(nullptr, false)
{
    m_toggleButton = true;
    // The element joined its parent before it was a radio button: it joins the group now.
    JoinRadioGroup(GetParent(), this);
}

RadioButton::RadioButton(LuaConfig& config) : TextButton(nullptr, "unamedRadioButton", true), RadioItem(nullptr, false)
{
    TextButton::Load(config);
    // Set after Load, so a radio button toggles whatever the config or a style said.
    m_toggleButton = true;
}

// A copy joins a group only when it is added to a parent.
RadioButton::RadioButton(const RadioButton& other) : TextButton(other), RadioItem(nullptr, other.m_radioSelected) {}

// Keeps the toggle state in step with the selection. The callbacks run on every selection, also
// when the button was selected already, but not on deselection; the size is read again each time,
// so a callback may add another.
void RadioButton::SetSelected(bool selected)
{
    RadioItem::SetSelected(selected);
    SetPressed(selected);
    if (selected)
        for (size_t i = 0; i < m_selectedCallbacks.size(); ++i)
            m_selectedCallbacks[i](this);
}

void RadioButton::OnMouseClicked(const Vector_2i& point, const MouseButton& button)
{
    SetSelected(true);
    NewButton::OnMouseClicked(point, button);
    // SetSelected has pressed the button and the base click, which toggles, has released it again.
    // Pressing it once more keeps a click on the selected button from switching it off.
    SetPressed(true);
}

}  // namespace UI
