// The editable one-line text field: a label with a blinking cursor, a length limit, password
// masking and a read-only mode, whose keys edit and move through the text and type characters,
// with handlers for accept (Enter), cancel (Escape), typing, editing and every key; at the end its
// chat kind that completes a destination name (DestinationTextInput.h). Both editions declare it
// here; each edition's own members are read inside the class from its TextInputOwn.h (how keys
// become characters, how the field draws, what else it offers). The text, its cut, the cursor's
// limits, clearing, the key routing and the blink are both editions' (TextInput_text.cpp); the
// rest is each edition's TextInput.cpp. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/UISignal.h"

namespace UI {

class NewTextInput : public NewTextLabel {
public:
    NewTextInput(InterfaceElement* parent, const char* name);
    explicit NewTextInput(LuaConfig& config);
    NewTextInput(const NewTextInput& other);
    NewTextInput& operator=(const NewTextInput& other);
    ~NewTextInput() override = default;

    InterfaceElement* clone() const override { return new NewTextInput(*this); }
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    void OnUpdate(unsigned int ms) override;
    void OnFocus(bool focused) override;
    void OnKeyPressed(unsigned char key, const KeyModifier& modifier) override;
    void OnKeyReleased(unsigned char key, const KeyModifier& modifier) override;
    void OnKeyRepeat(unsigned char key, const KeyModifier& modifier) override;
    void SetText(const wchar_t* text, bool fancy) override;
    virtual void ConnectOnAccept(void (*handler)(InterfaceElement*)) { m_acceptSignal.Connect(handler); }
    virtual void ConnectOnCancel(void (*handler)(InterfaceElement*)) { m_cancelSignal.Connect(handler); }
    virtual void ConnectOnType(void (*handler)(InterfaceElement*)) { m_typeSignal.Connect(handler); }
    virtual void ConnectOnEdit(void (*handler)(InterfaceElement*)) { m_editSignal.Connect(handler); }
    virtual void HandleKeyPressed(unsigned char key, const KeyModifier& modifier);

    void Load(LuaConfig& config);
    void SetTextInternal(const wchar_t* text, bool fancy);
    void SetCursorPosition(unsigned int position);
    void SetCursorPositionToEnd() { m_cursorPosition = static_cast<unsigned int>(m_realText.size()); }
    unsigned int GetCursorPosition() const { return m_cursorPosition; }
    void ClearInput();
    const std::wstring& GetRealText() const { return m_realText; }
    // Whether the blinking cursor shows now (the first half of each blink period).
    bool CursorShown() const { return m_blinkTimer >= m_cursorDelay; }

    // Half the blink period, in milliseconds; the cursor shows in the first half.
    int32_t m_cursorDelay = 500;
    // White unless the style or the description ("cursorColor") sets it.
    Color_4b m_cursorColor{255, 255, 255, 255};
    int32_t m_cursorWidth = 1;
    // -1: no limit.
    int32_t m_maxTextLength = -1;
    // Counts down from twice the delay while the input is updated; 0 when the focus changes.
    int32_t m_blinkTimer = 0;
    // The label shows one "*" per character (at most 255).
    bool m_password = false;
    // Keys are ignored.
    bool m_readOnly = false;
    // Interface sounds of Enter and Escape, and Lua texts run after their handlers.
    std::string m_acceptSound, m_cancelSound;
    std::string m_acceptLua, m_cancelLua;

protected:
    void CopyInput(const NewTextInput& other);

    unsigned int m_cursorPosition = 0;
    std::wstring m_realText;
    UISignal m_acceptSignal, m_cancelSignal, m_keyPressSignal, m_typeSignal, m_editSignal;

#include "Source/UserInterface/TextInputOwn.h"
};

}  // namespace UI

// The destination input over it.
#include "Source/UserInterface/DestinationTextInput.h"
