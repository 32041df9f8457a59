// The in-game chat screen "ChatScreen": a destination text field "chatInput", a drop-down
// "playerSelectDropDown" choosing who receives the next line, and the list "listChat" of received
// lines. Lines leave as chat orders of the local player (ChatMsg); each received line is shown in
// the list and, for UniverseUpdateRate x 10 simulation ticks, in the list "listChat" of the floating
// screen "ChatFloating", which shows while this screen is closed. Peer texts and names are only
// ever arguments of the localised formats, never formats. Made by the menu factory for the class
// "ChatScreen"; opened and closed by the chat key through Toggle. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/ChatService.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class DestinationTextInput;
class ListBoxItem;
class NewDropDownListBox;
class NewListBox;

class ChatScreen : public NewUIScreen {
public:
    // The longest line shown.
    static constexpr size_t kMaxLine = 4096;
    // Chosen destinations besides a player's index.
    static constexpr int32_t kToEveryone = -1;
    static constexpr int32_t kToAllies = -2;

    explicit ChatScreen(const char* name);
    ~ChatScreen() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnKeyPressed(unsigned char key, const KeyModifier& modifiers) override;
    virtual void UpdateChatDestinations();

    // The chat key: opens the loaded "ChatScreen" for typing, or gives its field the focus; only
    // closes it once the local player is dead; nothing in a campaign.
    static void Toggle();
    void SendChatMsg(const wchar_t* text, int32_t destination);
    void NextDest();

    static void OnChooseDest(InterfaceElement* item);
    static void OnChatAccept(InterfaceElement* input);
    static void OnChatCancel(InterfaceElement* input);

    static ChatScreen* ms_screen;

    NewListBox* m_chatList = nullptr;
    ListBoxItem* m_lineTemplate = nullptr;
    NewDropDownListBox* m_destinations = nullptr;
    ListBoxItem* m_playerItemTemplate = nullptr;
    ListBoxItem* m_groupItemTemplate = nullptr;
    ListBoxItem* m_alliesItem = nullptr;
    ListBoxItem* m_everyoneItem = nullptr;
    int32_t m_chosenDestination = kToEveryone;
    bool m_openedForTyping = false;
    bool m_chatAllowed = true;
    int32_t m_sayFormatID = 0;
    int32_t m_whisperFormatID = 0;
    int32_t m_whisperEchoFormatID = 0;
    int32_t m_whisperTeamEchoFormatID = 0;
    int32_t m_whisperTeamFormatID = 0;

private:
    DestinationTextInput* Input();
    // The line a received message shows as; empty when it is not shown.
    std::wstring FormLine(const wchar_t* text, int32_t sender, int32_t kind, int32_t recipient) const;
};

}  // namespace UI
