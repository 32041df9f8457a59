// The in-game chat screen's members both editions share: making and ending it, sending a typed
// line by the destination typed or chosen, cancelling, Tab to the next destination, choosing a
// destination, and its activation (the taskbar's chat button pressed while it shows, the floating
// lines shown while it is closed).
#include <string>

#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/ChatScreenPlayers.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

// Points to the screen constructed last, and is null again once that one has been destroyed.
ChatScreen* ChatScreen::ms_screen = nullptr;

ChatScreen::ChatScreen(const char* name) : NewUIScreen(name) { ms_screen = this; }

ChatScreen::~ChatScreen()
{
    // The allies and everyone items belong to the drop-down once inserted.
    if (ms_screen == this)
        ms_screen = nullptr;
}

// Looked up by name on each call; null when the element is missing or of another type.
DestinationTextInput* ChatScreen::Input() { return dynamic_cast<DestinationTextInput*>(FindNamedElement("chatInput")); }

// A destination of 0 means the allies and n above 0 means player n - 1; a negative one falls back
// to the drop-down's m_chosenDestination. So 3 whispers to player 2, while a chosen 2 from the
// drop-down, which has no offset, reaches the same player. With m_chatAllowed false the line goes
// to everyone whatever was typed or chosen.
void ChatScreen::SendChatMsg(const wchar_t* text, int32_t destination)
{
    const ChatService& chat = g_chatService;
    if (chat.initKind == nullptr || chat.initPlayer == nullptr || chat.send == nullptr)
        return;
    if (destination == 0 && m_chatAllowed)
        chat.initKind(2);
    else if (destination > 0 && m_chatAllowed)
        chat.initPlayer(static_cast<char>(destination - 1));
    else if (m_chosenDestination == kToEveryone || !m_chatAllowed)
        chat.initKind(3);
    else if (m_chosenDestination == kToAllies)
        chat.initKind(2);
    else
        chat.initPlayer(static_cast<char>(m_chosenDestination));
    // One of the init calls above must have run first, since send takes only the text and relies
    // on the prepared kind or recipient.
    chat.send(text);
}

void ChatScreen::OnKeyPressed(unsigned char key, const KeyModifier&)
{
    // Key 9 is Tab.
    if (key == 9)
        NextDest();
}

void ChatScreen::OnChooseDest(InterfaceElement* item)
{
    auto* screen = item != nullptr ? dynamic_cast<ChatScreen*>(item->GetScreen()) : nullptr;
    if (screen == nullptr)
        return;
    screen->m_chosenDestination = item->m_customData3;
    // Choosing a row takes the focus from the input, so it is handed back and typing can go on.
    if (NewUIScreenManager* manager = NewUIScreenManager::i())
        manager->SetFocus(screen->Input());
}

void ChatScreen::OnChatAccept(InterfaceElement* element)
{
    auto* input = dynamic_cast<DestinationTextInput*>(element);
    auto* screen = input != nullptr ? dynamic_cast<ChatScreen*>(input->GetScreen()) : nullptr;
    if (screen == nullptr)
        return;
    int32_t destination = input->GetDestinationIndex();
    // Position 0, the allies, and negative values pass through unchanged; only a player's position
    // in the name list needs translating.
    if (destination > 0 && static_cast<size_t>(destination) < input->GetNames().size()) {
        const std::wstring& name = input->GetNames()[static_cast<size_t>(destination)];
        for (uint32_t index = 0; index < ChatPlayerCount(); ++index) {
            const Player* player = ChatPlayerAt(static_cast<int32_t>(index));
            if (player != nullptr && player->m_name == name) {
                // The added 1 keeps player 0 apart from the allies' 0; SendChatMsg takes it off
                // again.
                destination = static_cast<int32_t>(index) + 1;
                break;
            }
        }
    }
    const std::wstring text = input->GetRealText();
    screen->SendChatMsg(text.c_str(), destination);
    input->SetText(L"", false);
    // Only a screen opened through Toggle closes after a line; one opened another way stays for
    // the next line.
    if (screen->m_openedForTyping)
        if (NewUIScreenManager* manager = NewUIScreenManager::i())
            manager->DeactivateScreen("ChatScreen");
}

// Empties the field and closes under the same condition as OnChatAccept, but sends nothing.
void ChatScreen::OnChatCancel(InterfaceElement* element)
{
    auto* input = dynamic_cast<DestinationTextInput*>(element);
    auto* screen = input != nullptr ? dynamic_cast<ChatScreen*>(input->GetScreen()) : nullptr;
    if (screen == nullptr)
        return;
    input->SetText(L"", false);
    if (screen->m_openedForTyping)
        if (NewUIScreenManager* manager = NewUIScreenManager::i())
            manager->DeactivateScreen("ChatScreen");
}

void ChatScreen::OnActivate(bool active)
{
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        taskbar->SetMenuButtonPressed(NewTaskbar::TB_Chat, active);
    NewUIScreenManager* manager = NewUIScreenManager::i();
    if (manager == nullptr)
        return;
    if (active) {
        // The floating lines and this screen take turns: opening one closes the other.
        manager->DeactivateScreen("ChatFloating");
        if (m_openedForTyping)
            manager->SetFocus(Input());
    } else {
        manager->ActivateScreen("ChatFloating", ST_Add);
        // Cleared on closing, so a later opening that does not come from Toggle neither takes the
        // focus nor closes after a line.
        m_openedForTyping = false;
    }
}

}  // namespace UI
