// The legacy buttons. A button's look follows its state at every draw, first match wins: flashing
// and lit, held down under the mouse, toggled down, under the mouse with no flashes pending, its
// own look; disabled buttons swap their disabled graphic by the toggle state. A text button adds a
// text whose colour follows the same states; a radio button is a toggling text button that belongs
// to its parent's group of mutually exclusive buttons. Copies take the settings (and cloned
// children), never the callbacks. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/RadioItem.h"

namespace UI {

class Graphic;

class NewButton : public InterfaceElement {
public:
    typedef void (*ClickedCallback)(InterfaceElement*);

    NewButton(InterfaceElement* parent, const char* name, bool toggle);
    explicit NewButton(LuaConfig& config);
    NewButton(const NewButton& other);
    NewButton& operator=(const NewButton& other);
    ~NewButton() override = default;

    InterfaceElement* clone() const override { return new NewButton(*this); }
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseReleased(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseEnter(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseExit(const Vector_2i& point, const MouseButton& button) override;
    void OnUpdate(unsigned int milliseconds) override;
    // A button keeps its key presses and releases.
    void OnKeyPressed(unsigned char, const KeyModifier&) override {}
    void OnKeyReleased(unsigned char, const KeyModifier&) override {}

    void Load(LuaConfig& config, bool styleAlreadyCopied);
    void SetPressed(bool pressed) { m_pressed = pressed; }
    bool IsPressed() const { return m_pressed; }
    // Whether the flash is in its lit phase.
    bool FlashLit() const { return m_flashLit; }
    // `count` flashes pending; a button with none pending starts its phase afresh.
    void StartFlash(int count)
    {
        if (m_flashCount == 0)
            m_flashTimer = 0;
        m_flashCount = count;
    }
    // The flash phase off and no flashes pending.
    void StopFlash()
    {
        m_flashLit = false;
        m_flashCount = 0;
    }

    std::vector<ClickedCallback> m_buttonClickedCallbacks;
    bool m_toggleButton = false;

protected:
    bool m_pressed = false;

public:
    std::shared_ptr<Graphic> m_overGraphic, m_clickedGraphic, m_pressedGraphic, m_flashGraphic;
    std::shared_ptr<Graphic> m_disabledPressedGraphic, m_disabledUnpressedGraphic;
    Color_4b m_overColor, m_clickedColor, m_pressedColor, m_flashColor;
    Color_4b m_overBorderColor, m_clickedBorderColor, m_pressedBorderColor, m_flashBorderColor;
    int32_t m_flashSpeed = 500;
    int32_t m_flashCount = 0;
    int32_t m_flashTimer = 0;
    bool m_flashLit = false;
    int32_t m_held = 0;
    std::string m_soundOnButtonPressed, m_soundOnButtonUnpressed;

protected:
    NewButton(Unloaded u) : InterfaceElement(u) { TakeStateColoursFromElement(); }
    void CopyButton(const NewButton& other);
    // The state colours become the element's background and border colours.
    void TakeStateColoursFromElement();
};

class TextButton : public NewButton {
public:
    TextButton(InterfaceElement* parent, const char* name, bool toggle);
    explicit TextButton(LuaConfig& config);
    TextButton(const TextButton& other);
    TextButton& operator=(const TextButton& other);

    InterfaceElement* clone() const override { return new TextButton(*this); }
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;

    void Load(LuaConfig& config);
    void SetText(const wchar_t* text, bool fancy) { m_text.SetText(text, fancy); }
    NewText& Text() { return m_text; }
    const NewText& Text() const { return m_text; }

    NewText m_text;
    // Text colours by state; an alpha of 0 is not used.
    Color_4b m_overTextColor, m_clickedTextColor, m_pressedTextColor, m_flashTextColor, m_disabledTextColor;

protected:
    explicit TextButton(Unloaded u) : NewButton(u) {}
    void CopyTextButton(const TextButton& other);
};

class RadioButton : public TextButton, public RadioItem {
public:
    typedef void (*SelectedCallback)(InterfaceElement*);

    RadioButton(InterfaceElement* parent, const char* name);
    explicit RadioButton(LuaConfig& config);
    RadioButton(const RadioButton& other);
    ~RadioButton() override = default;

    InterfaceElement* clone() const override { return new RadioButton(*this); }
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
    void SetSelected(bool selected) override;

    std::vector<SelectedCallback> m_selectedCallbacks;
};

}  // namespace UI
