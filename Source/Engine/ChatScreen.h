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
#include "Source/Engine/ChatScreenCommon.h"

public:
    NewDropDownListBox* m_destinations = nullptr;
    ListBoxItem* m_playerItemTemplate = nullptr;
    ListBoxItem* m_groupItemTemplate = nullptr;
    ListBoxItem* m_alliesItem = nullptr;
    ListBoxItem* m_everyoneItem = nullptr;
    int32_t m_whisperTeamFormatID = 0;

private:
    // The line a received message shows as; empty when it is not shown.
    std::wstring FormLine(const wchar_t* text, int32_t sender, int32_t kind, int32_t recipient) const;
};

}  // namespace UI
