// The chat panel's members both editions share: the elements the owner hands it, the input's
// clearing, which message list shows, showing and hiding the panel, a player leaving and the rows
// by position.
#include "Source/Engine/FrontEnd/ChatUI.h"

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

void ChatUI::SetFrameRoot(InterfaceElement* root) { m_root = root; }

// The template only serves as a pattern for player rows, so it is hidden to keep it from showing
// as a row itself. Null is accepted and leaves the panel without a template.
void ChatUI::SetListPlayersTemplate(ListBoxItem* rowTemplate)
{
    m_playerTemplate = rowTemplate;
    if (m_playerTemplate != nullptr)
        m_playerTemplate->SetVisible(false);
}

void ChatUI::SetListMessagesTemplate(ListBoxItem* rowTemplate)
{
    m_messageTemplate = rowTemplate;
    if (m_messageTemplate != nullptr)
        m_messageTemplate->SetVisible(false);
}

void ChatUI::SetButtonSend(NewButton* button) { m_send = button; }
void ChatUI::SetButtonWhisper(NewButton* button) { m_whisper = button; }
void ChatUI::SetButtonWhisperToList(NewButton* button) { m_whisperToList = button; }
void ChatUI::SetButtonBroadcast(NewButton* button) { m_broadcast = button; }
void ChatUI::SetButtonSuppress(NewButton* button) { m_suppress = button; }

void ChatUI::ClearChatInput()
{
    if (m_input != nullptr)
        m_input->ClearInput();
}

void ChatUI::ToggleChatList(bool second)
{
    // The outgoing list is hidden and disabled while m_current still points to it; after the
    // switch below it could no longer be reached that way.
    if (m_current != nullptr) {
        m_current->SetVisible(false);
        m_current->SetEnabled(false);
    }
    // Without a second list, asking for it falls back to the first, so the list just hidden is
    // shown again.
    m_current = second && m_second != nullptr ? m_second : m_first;
    if (m_current != nullptr) {
        m_current->SetVisible(true);
        m_current->SetEnabled(true);
    }
}

void ChatUI::SetVisible(bool visible)
{
    InterfaceElement* const parts[] = {m_root, m_players, m_send, m_suppress, m_whisper, m_whisperToList, m_broadcast,
                                       m_input};
    for (InterfaceElement* part : parts)
        if (part != nullptr)
            part->SetVisible(visible);
    // Both lists are hidden first and the current one shown last, because m_current points to one
    // of these two; the reverse order would hide it again.
    if (m_first != nullptr)
        m_first->SetVisible(false);
    if (m_second != nullptr)
        m_second->SetVisible(false);
    if (m_current != nullptr)
        m_current->SetVisible(visible);
    // With all three buttons present only broadcast stays shown, undoing the loop above for the
    // two whisper buttons. If one is missing, the others stay visible.
    if (visible && m_whisper != nullptr && m_whisperToList != nullptr && m_broadcast != nullptr) {
        m_whisper->SetVisible(false);
        m_whisperToList->SetVisible(false);
    }
}

void ChatUI::LobbyPlayerDisconnect(const wchar_t* name)
{
    const int index = FindPlayerIndex(name);
    if (index < 0)
        return;
    DeletePlayerRow(index);
    // Must follow the deletion: destinations are rebuilt from the remaining rows, so the departed
    // name drops out.
    UpdateChatDestinations();
}

TouchListBoxItem* ChatUI::PlayerRow(int index) const
{
    // The cast also yields null for a row of another type, so callers must check the result.
    return m_players != nullptr ? dynamic_cast<TouchListBoxItem*>(m_players->GetListBoxItem(index)) : nullptr;
}

}  // namespace UI
