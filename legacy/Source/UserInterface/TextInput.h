// The legacy text input: a one-line editable label with a blinking cursor, a maximum length,
// password masking, read-only mode, keys turned into characters through the key table and the
// keyboard layout, horizontal scrolling that keeps the cursor in view, and handlers for accept
// (Enter), cancel (Escape), typing, editing and every key. The destination input completes a
// chat destination over it.
//
// Members by file: the text and its cut, the cursor's limits, clearing, the key routing and the
// blink are both editions' (Source/UserInterface/TextInput_text.cpp), as is the destination input
// (Source/UserInterface/DestinationTextInput.cpp, its class in DestinationTextInput.h); the rest is
// this edition's (TextInput.cpp).
// Copies take the settings, the text, the cursor and the handlers. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/UISignal.h"

namespace UI {

// The character each key code gives (Windows virtual-key numbering): without and with shift, 0
// for none.
extern const char (&g_keyEntryTable)[256][2];

class NewTextInput : public NewTextLabel {
public:
    NewTextInput(InterfaceElement* parent, const char* name);
    explicit NewTextInput(LuaConfig& config);
    NewTextInput(const NewTextInput& other);
    NewTextInput& operator=(const NewTextInput& other);
    ~NewTextInput() override = default;

    InterfaceElement* clone() const override { return new NewTextInput(*this); }
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;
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
    // Every key's handlers (the text input's own are connected here).
    void ConnectOnKey(void (*handler)(InterfaceElement*)) { m_keyPressSignal.Connect(handler); }

    void Load(LuaConfig& config);
    void SetTextInternal(const wchar_t* text, bool fancy);
    void SetCursorPosition(unsigned int position);
    void SetCursorPositionToEnd() { m_cursorPosition = static_cast<unsigned int>(m_realText.size()); }
    unsigned int GetCursorPosition() const { return m_cursorPosition; }
    void ClearInput();
    const std::wstring& GetRealText() const { return m_realText; }
    // Whether the blinking cursor shows now (the first half of each blink period).
    bool CursorShown() const { return m_blinkTimer >= m_cursorDelay; }

    // The keyboard as the input reads it: the layout's name (eight hexadecimal digits), a key's
    // localized name and the character it types. The legacy input's by default; tests put in a
    // layout of their own.
    static bool (*ms_layoutName)(char* name, int size);
    static bool (*ms_keyLocalizedName)(int key, wchar_t* text, int count);
    static bool (*ms_keyUnicode)(int key, wchar_t* text, int count);

    // Half the blink period, in milliseconds; the cursor shows in the first half.
    int32_t m_cursorDelay = 500;
    // White unless the style or the description ("cursorColor") sets it.
    Color_4b m_cursorColor{255, 255, 255, 255};
    int32_t m_cursorWidth = 1;
    // -1: no limit. Typing at the limit inserts nothing and still calls the handlers.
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
    // The character a typed key gives, 0 for none.
    wchar_t TypedCharacter(unsigned char key, bool shift) const;

    unsigned int m_cursorPosition = 0;
    std::wstring m_realText;
    UISignal m_acceptSignal, m_cancelSignal, m_keyPressSignal, m_typeSignal, m_editSignal;
};

}  // namespace UI

// The destination input over it.
#include "Source/UserInterface/DestinationTextInput.h"
