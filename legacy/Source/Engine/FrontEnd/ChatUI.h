// This edition's chat panel, which the lobby screens and the game setup screen embed. It is no
// screen: the owner hands it the elements of its own screen file (a frame, a player list, one or
// two message lists with their row templates, five buttons and the chat input) and the five
// formats of its chat lines, then feeds it lobby events. Each listed player is heard by all,
// whispered to or ignored, as the current profile's "IgnoreList" and "WhisperList" say; the panel
// sends what is typed through the application's lobby (one message per whispered name) or, for a
// game set up without a lobby, through the staging area.
//
// The elements belong to the owner; the panel only refers to them, except the second message list,
// which it makes itself as a copy of the first. Peer names and texts are only ever arguments of
// the formats. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/UserInterface/ListBox.h"

class StagingArea;
class PlayerProfile;

namespace UI {

class DestinationTextInput;
class InterfaceElement;
class NewButton;
class NewListBox;
class NewTextInput;

// A player row: a list row that remembers whether one of its state buttons was handled since its
// last update (cleared at the start of each of its updates, so that two presses on the same row
// within one frame change the lists once).
class TouchListBoxItem : public ListBoxItem {
public:
    explicit TouchListBoxItem(const ListBoxItem& rowTemplate) : ListBoxItem(rowTemplate) {}
    TouchListBoxItem(const TouchListBoxItem& other) : ListBoxItem(other) {}
    InterfaceElement* clone() const override { return new TouchListBoxItem(*this); }
    void OnUpdate(unsigned int elapsedMs) override;

    bool m_handledThisFrame = false;
};

class ChatUI {
public:
    // The five formats, in the order SetChatFormats takes them.
    enum ChatFormat : int32_t {
        Format_Say = 0,
        Format_Whisper,
        Format_WhisperEcho,
        Format_PlayerJoined,
        Format_PlayerLeft,
        kFormats
    };

#include "Source/Engine/FrontEnd/ChatUICommon.h"

public:
    // The formats as localisation ids (kNoFormat: none), as the screen file gives them under
    // sayFormatID, whisperFormatID, whisperEchoFormatID, playerJoinedFormatID, playerLeftFormatID.
    void SetChatFormats(unsigned long say, unsigned long whisper, unsigned long whisperEcho, unsigned long playerJoined,
                        unsigned long playerLeft);
    bool ShowsSecondList() const { return m_current != nullptr && m_current == m_second; }
    // A player's row (made when not listed yet): its position, -1 when none could be made.
    int LobbyPlayerConnect(const wchar_t* name);
    void BuildPlayerJoinedLeftText(const wchar_t* name, bool joined, std::wstring& out) const;

    // A message row of the text, to the second list when asked and it exists, else the first.
    void AddMessage(const wchar_t* text, bool toSecondList);
    // A line from the lobby: dropped when the sender is ignored.
    void ReceiveMessage(LobbyChatType type, const wchar_t* sender, const wchar_t* text, bool toSecondList);
    // Colour tags and "\n" pairs taken out of the text, then the say (0) or whisper (1) format
    // filled with the sender and the text.
    void BuildChatText(LobbyChatType type, const wchar_t* sender, const wchar_t* text, std::wstring& out) const;
    // The whisper-echo format filled with the own name, the destination and the text.
    void BuildWhisperEcho(const wchar_t* own, const wchar_t* destination, const wchar_t* text,
                          std::wstring& out) const;
    // Colour tags and "\n" pairs taken out of a chat text.
    static std::wstring StripChatText(const wchar_t* text);
    // Sends the typed text through the lobby (the whisper list, one player or everybody, by the
    // input's destination and the buttons shown), with an echo of a whisper.
    void SendChatLobby();
    // Hands the typed text to the staging area for `destination` (0: everybody).
    void SendChatNoLobby(StagingArea* stagingArea, uint32_t destination);

    // The state buttons of a player row: all, whisper, ignore, all again.
    static void IgnoreToAllCallback(InterfaceElement* button);
    static void WhisperToIgnoreCallback(InterfaceElement* button);
    static void AllToWhisperCallback(InterfaceElement* button);

    DestinationTextInput* Input() const { return m_input; }

private:
    std::wstring FormatLine(int format, const wchar_t* a, const wchar_t* b = nullptr, const wchar_t* c = nullptr) const;
    void ShowPlayerState(TouchListBoxItem* row) const;

    DestinationTextInput* m_input = nullptr;
};

}  // namespace UI
