// The text field's members both editions share: the text cut to the length limit with the cursor
// back at the start, the cursor limited to the text, clearing, the keys that pass on to the
// element's default handling (tab, the page keys, up and down) while every other key, held ones
// repeating, is the field's own, and the cursor's blink.
#include "Source/UserInterface/TextInput.h"

#include <algorithm>
#include <cwchar>

namespace UI {

namespace {

// Tab, page up, page down, up and down.
bool GoesToDefaultKeyHandling(unsigned char key) { return key == 9 || key == 33 || key == 34 || key == 38 || key == 40; }

}  // namespace

void NewTextInput::SetText(const wchar_t* text, bool fancy)
{
    std::wstring cut;
    if (text != nullptr && m_maxTextLength >= 0) {
        cut.assign(text, std::min(std::wcslen(text), static_cast<size_t>(m_maxTextLength)));
        text = cut.c_str();
    }
    SetTextInternal(text, fancy);
    m_cursorPosition = 0;
}

void NewTextInput::SetCursorPosition(unsigned int position)
{
    m_cursorPosition = std::min<unsigned int>(position, static_cast<unsigned int>(m_text.GetText().size()));
}

void NewTextInput::ClearInput()
{
    m_cursorPosition = 0;
    SetText(L"", true);
}

void NewTextInput::OnKeyPressed(unsigned char key, const KeyModifier& modifier)
{
    if (GoesToDefaultKeyHandling(key))
        InterfaceElement::OnKeyPressed(key, modifier);
    else
        HandleKeyPressed(key, modifier);
}

void NewTextInput::OnKeyRepeat(unsigned char key, const KeyModifier& modifier)
{
    if (GoesToDefaultKeyHandling(key))
        InterfaceElement::OnKeyRepeat(key, modifier);
    else
        HandleKeyPressed(key, modifier);
}

void NewTextInput::OnUpdate(unsigned int ms)
{
    if (m_blinkTimer < static_cast<int32_t>(ms))
        m_blinkTimer = 2 * m_cursorDelay;
    else
        m_blinkTimer -= static_cast<int32_t>(ms);
}

}  // namespace UI
