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
#include "Source/Engine/ChatScreenCommon.h"

public:
    // The player buttons.
    static constexpr int kPlayerButtons = 5;
    // The line a received message shows as; empty when it is not shown.
    std::wstring FormLine(const wchar_t* text, int32_t sender, int32_t kind, int32_t recipient) const;
};

}  // namespace UI
