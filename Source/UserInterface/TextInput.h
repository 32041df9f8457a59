// The editable one-line text field and its chat kind that completes a destination name. Text comes
// as text entry while the field has the focus; every other key as a key press, handled through the
// US key table. Copies take the settings, the text and the cursor, never the signals. Game thread
// only.
#pragma once

#include <string>
#include <vector>

#include "Source/UserInterface/NewText.h"

namespace UI {

class NewTextInput : public NewTextLabel {
public:
    NewTextInput(InterfaceElement* parent, const char* name);
    explicit NewTextInput(LuaConfig& config);
    NewTextInput(const NewTextInput& other);
    NewTextInput& operator=(const NewTextInput& other);
    ~NewTextInput() override = default;

    InterfaceElement* clone() const override { return new NewTextInput(*this); }
    const char* GetType() const override { return "NewTextInput"; }
    void OnTextEntry(int character, int keyCode) override;
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    void OnUpdate(unsigned int ms) override;
    void OnFocus(bool focused) override;
    void OnKeyPressed(unsigned char key, const KeyModifier& modifier) override;
    void OnKeyReleased(unsigned char key, const KeyModifier& modifier) override;
    void OnKeyRepeat(unsigned char key, const KeyModifier& modifier) override;
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    void SetText(const wchar_t* text, bool fancy) override;
    void SetTextc(const char* text, bool fancy) override;
    virtual void ConnectOnMouseCursorUpdate(void (*handler)(InterfaceElement*, int, int, unsigned int)) { m_mouseCursorUpdateSignal.Connect(handler); }
    virtual void ConnectOnAccept(void (*handler)(InterfaceElement*)) { m_acceptSignal.Connect(handler); }
    virtual void ConnectOnCancel(void (*handler)(InterfaceElement*)) { m_cancelSignal.Connect(handler); }
    virtual void ConnectOnCharTyped(void (*handler)(InterfaceElement*, wchar_t)) { m_charTypedSignal.Connect(handler); }
    virtual void ConnectOnType(void (*handler)(InterfaceElement*)) { m_typeSignal.Connect(handler); }
    virtual void ConnectOnEdit(void (*handler)(InterfaceElement*)) { m_editSignal.Connect(handler); }
    virtual void DisconnectOnAccept() { m_acceptSignal = UISignal(); }
    virtual void HandleKeyPressed(unsigned char key, const KeyModifier& modifier);

    void Load(LuaConfig& config);
    void SetTextInternal(const wchar_t* text, bool fancy);
    void SetCursorPosition(unsigned int position);
    void SetCursorPositionToEnd() { m_cursorPosition = static_cast<unsigned int>(m_realText.size()); }
    unsigned int GetCursorPosition() const { return m_cursorPosition; }
    void ClearInput();
    void SetProcessKeyDirectly(bool on) { m_processKeyDirectly = on; }
    const std::wstring& GetRealText() const { return m_realText; }
    // Whether the blinking cursor shows now.
    bool CursorShown() const { return m_blinkTimer >= m_cursorDelay; }

    // The US layout's characters of a virtual key: unshifted, shifted (0: none).
    static wchar_t KeyCharacter(unsigned char key, bool shift);

    int32_t m_cursorDelay = 500;
    Color_4b m_cursorColor{255, 255, 255, 255};
    int32_t m_cursorWidth = 1;
    int32_t m_maxTextLength = -1;
    int32_t m_blinkTimer = 0;
    bool m_password = false;
    bool m_readOnly = false;
    bool m_processKeyDirectly = false;
    std::string m_acceptSound, m_cancelSound;
    std::string m_acceptLua, m_cancelLua;

protected:
    void CopyInput(const NewTextInput& other);
    // Whether one more character fits the length limit.
    bool Fits() const { return m_maxTextLength < 0 || static_cast<int32_t>(m_realText.size()) < m_maxTextLength; }

    unsigned int m_cursorPosition = 0;
    std::wstring m_realText;
    // The text's own offset (from its description); the horizontal scroll is added to it.
    int32_t m_textOffset[2] = {0, 0};
    int32_t m_scrollX = 0;
    UISignal m_acceptSignal, m_cancelSignal, m_keyPressSignal, m_typeSignal, m_editSignal;
    UIMouseSignal m_mouseCursorUpdateSignal;
    UICharSignal m_charTypedSignal;
};

class DestinationTextInput : public NewTextInput {
public:
    explicit DestinationTextInput(LuaConfig& config);
    ~DestinationTextInput() override = default;

    // A copy is a plain text input.
    const char* GetType() const override { return "DestinationTextInput"; }
    void ConnectOnAccept(void (*handler)(InterfaceElement*)) override { m_destAcceptSignal.Connect(handler); }
    void ConnectOnType(void (*handler)(InterfaceElement*)) override { m_destTypeSignal.Connect(handler); }
    virtual void ConnectOnKeypress(void (*handler)(InterfaceElement*)) { m_destKeyPressSignal.Connect(handler); }

    void ClearNames() { m_names.clear(); }
    void PushName(const wchar_t* name) { m_names.emplace_back(name != nullptr ? name : L""); }
    void OnAccept();
    void OnType();
    void OnKeypress();
    // A character that arrives as text rather than as a key (another keyboard layout, an input
    // method, a script) completes a name as a typed key does.
    void OnTextEntry(int character, int keyCode) override;
    int GetDestinationIndex() const { return m_destinationIndex; }
    const std::vector<std::wstring>& GetNames() const { return m_names; }
    const std::wstring& GetCurrentDestination() const { return m_currentDestination; }

    std::wstring m_commandPrefix;
    std::wstring m_completionFormat;
    // Where the completion format came from, for the message when it does not fit a name.
    std::string m_completionFormatKey = "completionFormat";
    std::wstring m_separator;

private:
    void DefaultSettings();
    size_t CompletedLength() const;
    std::wstring Completion(const std::wstring& format, const std::wstring& name) const;

    std::wstring m_currentDestination;
    std::vector<std::wstring> m_names;
    int32_t m_destinationIndex = -1;
    UISignal m_destAcceptSignal, m_destTypeSignal, m_destKeyPressSignal;
};

}  // namespace UI
