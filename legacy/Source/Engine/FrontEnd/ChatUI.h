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
    // A format not given.
    static constexpr uint32_t kNoFormat = 0xFFFFFFFFu;
    // The longest line built.
    static constexpr size_t kMaxLineLength = 4096;

    // The five formats, in the order SetChatFormats takes them.
    enum ChatFormat : int32_t {
        Format_Say = 0,
        Format_Whisper,
        Format_WhisperEcho,
        Format_PlayerJoined,
        Format_PlayerLeft,
        kFormats
    };
    // The message list SaveChatMessages reads.
    enum ChatList : int32_t { ChatList_Second = 0, ChatList_Current = 1 };

    ChatUI();
    ~ChatUI();
    ChatUI(const ChatUI&) = delete;
    ChatUI& operator=(const ChatUI&) = delete;

    // ---- set-up, by the owner after its screen file is loaded ----
    // The formats as localisation ids (kNoFormat: none), as the screen file gives them under
    // sayFormatID, whisperFormatID, whisperEchoFormatID, playerJoinedFormatID, playerLeftFormatID.
    void SetChatFormats(unsigned long say, unsigned long whisper, unsigned long whisperEcho, unsigned long playerJoined,
                        unsigned long playerLeft);
    uint32_t GetChatFormatID(int format) const;
    void SetFrameRoot(InterfaceElement* root);
    void SetListPlayers(NewListBox* list);
    void SetListPlayersTemplate(ListBoxItem* rowTemplate);
    void SetListMessagesTemplate(ListBoxItem* rowTemplate);
    // The message list, shown; with `withSecond` also a hidden copy of it named "lstBoxLobbyChat"
    // under the same parent: the second message list.
    void SetListMessages(NewListBox* list, bool withSecond);
    void SetButtonSend(NewButton* button);
    void SetButtonWhisper(NewButton* button);
    void SetButtonWhisperToList(NewButton* button);
    void SetButtonBroadcast(NewButton* button);
    void SetButtonSuppress(NewButton* button);
    // The input and whether the whisper list is its first destination; the input gets the prefix
    // "/", the destination format of "$2849" and the closing ">".
    void SetInputChat(DestinationTextInput* input, bool whisperListFirst);

    // ---- use ----
    // On true: empties both message lists and asks for the players again.
    void Activate(bool activate);
    // Empties the player list and asks the lobby, when there is one, for its players again.
    void DoRefreshPlayers();
    void ClearChatInput();
    // Hides the shown message list and shows the second one (true, when it exists) or the first.
    void ToggleChatList(bool second);
    bool ShowsSecondList() const { return m_current != nullptr && m_current == m_second; }
    void SetVisible(bool visible);
    // Appends the text of every row of the chosen list, in list order.
    void SaveChatMessages(std::vector<std::wstring>& out, ChatList list) const;

    // A player's row (made when not listed yet): its position, -1 when none could be made.
    int LobbyPlayerConnect(const wchar_t* name);
    void LobbyPlayerDisconnect(const wchar_t* name);
    // The row's state buttons follow the profile's lists again.
    void LobbyPlayerChanged(const wchar_t* name);
    // The position of the row whose "lblName" shows exactly this name; -1 when none.
    int FindPlayerIndex(const wchar_t* name) const;
    // The joined (true) or left line of a player, to the second list, unless suppressed.
    void LobbyPlayerConnectMessage(const wchar_t* name, bool joined);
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
    // The input's destination names: "$3419" first when the whisper list is the first destination,
    // then every player row's name in list order.
    void UpdateChatDestinations();

    // The state buttons of a player row: all → whisper → ignore → all.
    static void IgnoreToAllCallback(InterfaceElement* button);
    static void WhisperToIgnoreCallback(InterfaceElement* button);
    static void AllToWhisperCallback(InterfaceElement* button);

    // ---- parts, for the owner ----
    InterfaceElement* Root() const { return m_root; }
    NewListBox* PlayerList() const { return m_players; }
    NewListBox* MessageList() const { return m_current; }
    NewListBox* FirstMessageList() const { return m_first; }
    NewListBox* SecondMessageList() const { return m_second; }
    DestinationTextInput* Input() const { return m_input; }
    TouchListBoxItem* PlayerRow(int index) const;

private:
    static PlayerProfile* CurrentProfile();
    std::wstring FormatLine(int format, const wchar_t* a, const wchar_t* b = nullptr, const wchar_t* c = nullptr) const;
    // Takes a row out of the player list and deletes it; the selection stays on the row it was on,
    // or none when that was the row.
    void DeletePlayerRow(int index);
    void ShowPlayerState(TouchListBoxItem* row) const;

    InterfaceElement* m_root = nullptr;
    NewListBox* m_players = nullptr;
    ListBoxItem* m_playerTemplate = nullptr;
    NewListBox* m_first = nullptr;
    NewListBox* m_second = nullptr;
    NewListBox* m_current = nullptr;
    ListBoxItem* m_messageTemplate = nullptr;
    NewButton* m_send = nullptr;
    NewButton* m_whisper = nullptr;
    NewButton* m_whisperToList = nullptr;
    NewButton* m_broadcast = nullptr;
    NewButton* m_suppress = nullptr;
    DestinationTextInput* m_input = nullptr;
    bool m_whisperListFirst = false;
    uint32_t m_formatIds[kFormats];
};

}  // namespace UI
