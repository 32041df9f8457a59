// The destination input: the chat field over the text input (TextInput.h) in which a typed command
// prefix and the start of a pushed name completes the name, and whose accept chooses the
// destination the text names. Both editions declare it here and compile its members
// (DestinationTextInput.cpp); what only one edition's text input has is read inside the class from
// that edition's DestinationTextInputOwn.h. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/UserInterface/TextInput.h"

namespace UI {

// A text input in which a typed command prefix and the start of a pushed name completes the name;
// accept chooses the destination the text names.
class DestinationTextInput : public NewTextInput {
public:
    explicit DestinationTextInput(LuaConfig& config);
    ~DestinationTextInput() override = default;

#include "Source/UserInterface/DestinationTextInputOwn.h"

    void ConnectOnAccept(void (*handler)(InterfaceElement*)) override { m_destAcceptSignal.Connect(handler); }
    void ConnectOnType(void (*handler)(InterfaceElement*)) override { m_destTypeSignal.Connect(handler); }
    virtual void ConnectOnKeypress(void (*handler)(InterfaceElement*)) { m_destKeyPressSignal.Connect(handler); }

    void ClearNames() { m_names.clear(); }
    void PushName(const wchar_t* name) { m_names.emplace_back(name != nullptr ? name : L""); }
    void OnAccept();
    void OnType();
    void OnKeypress();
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
