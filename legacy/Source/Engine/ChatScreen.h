// This edition's in-game chat screen "ChatScreen": a destination text field "chatInput", seven
// destination buttons (g_destButtons: one per other player still in the game, the allies and
// everyone) and the list "listChat" of received lines. Lines leave as chat orders of the local
// player (ChatMsg, through ChatService.h); each received line is shown in the list and, until
// UniverseUpdateRate x 10 simulation frames later, in the list "listChat" of the floating screen
// "ChatFloating", which shows while this screen is closed. Peer texts and names are only ever
// arguments of the localised formats, never formats. Made by the menu factory for the class
// "ChatScreen"; opened and closed by the chat key through Toggle. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/ChatService.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class DestinationTextInput;
class InterfaceElement;
class ListBoxItem;
class NewListBox;

// The destination buttons in the order Tab walks them: five players, the allies (-2), everyone (-1).
inline constexpr int kDestButtons = 7;
extern const char* const g_destButtons[kDestButtons];

class ChatScreen : public NewUIScreen {
public:
    // The longest line shown.
    static constexpr size_t kMaxLine = 4096;
    // Chosen destinations besides a player's index.
    static constexpr int32_t kToEveryone = -1;
    static constexpr int32_t kToAllies = -2;
    // The player buttons.
    static constexpr int kPlayerButtons = 5;

    explicit ChatScreen(const char* name);
    ~ChatScreen() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnKeyPressed(unsigned char key, const KeyModifier& modifiers) override;
    // The input's destinations ("$2845", then every other player still in the game with a name) and
    // the player buttons given to those players in turn; the rest emptied and disabled.
    virtual void UpdateChatDestinations();

    // The chat key: opens the loaded "ChatScreen" for one line, or gives its field the focus; only
    // closes it once the local player is out of the game; nothing in a campaign.
    static void Toggle();
    void SendChatMsg(const wchar_t* text, int32_t destination);
    // Tab: the next enabled destination button after the selected one, round the list; once the
    // local player is out, everyone alone.
    void NextDest();

    static void OnChooseDest(InterfaceElement* item);
    static void OnChatAccept(InterfaceElement* input);
    static void OnChatCancel(InterfaceElement* input);

    static ChatScreen* ms_screen;

    NewListBox* m_chatList = nullptr;
    ListBoxItem* m_lineTemplate = nullptr;
    int32_t m_chosenDestination = kToEveryone;
    bool m_openedForTyping = false;
    bool m_chatAllowed = true;
    int32_t m_sayFormatID = 0;
    int32_t m_whisperFormatID = 0;
    int32_t m_whisperEchoFormatID = 0;
    int32_t m_whisperTeamEchoFormatID = 0;

    // The line a received message shows as; empty when it is not shown.
    std::wstring FormLine(const wchar_t* text, int32_t sender, int32_t kind, int32_t recipient) const;

private:
    DestinationTextInput* Input();
};

}  // namespace UI
