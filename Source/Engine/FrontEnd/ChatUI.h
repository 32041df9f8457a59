// The chat panel that the game setup screen, the lobby screens and every channel of the front-end
// chat embed. It is no screen: the owner hands it the elements of its own screen file (a frame, a
// player list, one or two message lists with their row templates, five buttons and the chat input)
// and the thirteen formats of its chat lines, then feeds it lobby events. The panel keeps the player
// list with each player's status, builds the chat lines, sends what is typed and keeps, per player
// name, whether the local player ignores or whispers to them in the current profile's "IgnoreList"
// and "WhisperList".
//
// The elements belong to the owner; the panel only refers to them, except the second message list,
// which it makes itself as a copy of the first. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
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
class NewFrame;
class NewListBox;
class NewTextInput;

// A player row of the chat panel: a list row that remembers whether one of its mode buttons was
// handled this frame (cleared at the start of each of its updates, so that two click events on the
// same row within one frame change the lists once), the player's status word as the lobby publishes
// it and the local status word (muted). Its custom data is the player's 64-bit id (0 for a row added
// by name) and its row text the player's name.
class TouchListBoxItem : public ListBoxItem {
public:
    explicit TouchListBoxItem(const char* name);
    // A row made from a template row: its look and children.
    explicit TouchListBoxItem(const ListBoxItem& rowTemplate);
    TouchListBoxItem(const TouchListBoxItem& other);
    InterfaceElement* clone() const override { return new TouchListBoxItem(*this); }
    const char* GetType() const override { return "TouchListBoxItem"; }
    void OnUpdate(unsigned int elapsedMs) override;

    bool m_handledThisFrame = false;
    uint32_t m_status = 0;
    uint32_t m_localStatus = 0;
};

// The player list's order: plain chatters, then players in a game lobby, away players, players in a
// game, and muted players last. True when `a` sorts before `b`.
bool playerSortByStatus(InterfaceElement* a, InterfaceElement* b);

class ChatUI {
public:
    // The status word a player publishes.
    static constexpr uint32_t kStatusAway = 0x1;
    static constexpr uint32_t kStatusInGameLobby = 0x2;
    static constexpr uint32_t kStatusInGame = 0x4;
    // The local status word: what the local player decided about that player.
    static constexpr uint32_t kLocalStatusMuted = 0x1;
    // The longest name a player row shows.
    static constexpr size_t kMaxNameLength = 255;

    // How a status change applies its bits.
    enum PlayerStatusChangeType : int32_t { PlayerStatus_Set = 0, PlayerStatus_Clear = 1, PlayerStatus_Toggle = 2 };
    // The thirteen formats, in the order SetChatFormats takes them; the last four are kept for the
    // owners and not used by the panel.
    enum ChatFormat : int32_t {
        Format_Say = 0,
        Format_Whisper,
        Format_WhisperEcho,
        Format_Reply,
        Format_ReplyEcho,
        Format_PlayerJoined,
        Format_PlayerLeft,
        Format_Invite,
        Format_InviteEcho,
        Format_PlayerName,
        Format_PlayerAway,
        Format_PlayerInLobby,
        Format_PlayerInGame,
        kFormats
    };

#include "Source/Engine/FrontEnd/ChatUICommon.h"

public:

    // ---- set-up, by the owner after its screen file is loaded ----
    // The formats as localisation ids (kNoFormat: none).
    void SetChatFormats(unsigned long say, unsigned long whisper, unsigned long whisperEcho, unsigned long reply,
                        unsigned long replyEcho, unsigned long playerJoined, unsigned long playerLeft,
                        unsigned long invite, unsigned long inviteEcho, unsigned long playerName,
                        unsigned long playerAway, unsigned long playerInLobby, unsigned long playerInGame);
    // The formats as texts, for a screen file that writes a format out rather than naming its
    // localisation id; a non-empty text is used in place of the id of the same place. Missing places
    // are empty, extra ones ignored.
    void SetChatFormats(const std::vector<std::wstring>& formats);
    // The format texts given (13 places, empty where none was).
    const std::vector<std::wstring>& Formats() const { return m_formatTexts; }
    void SetLobbyID(unsigned long long lobby);
    unsigned long long GetLobbyID() const { return m_lobbyId; }
    // An input whose destinations, if it has any, the owner keeps itself: the panel neither rebuilds
    // nor reads them, and a line sent through the lobby goes to everybody.
    void SetInputChat(NewTextInput* input);

    // ---- use ----
    bool IsActive() const { return m_active; }
    // DoRefreshPlayers empties the player list and asks the game setup screen (when loaded and not
    // a Steam session) or else the lobby for the players of the lobby id.
    int NumLobbyPlayers() const;
    bool ShowsSecondList() const;

    // Players by name (the lobby and setup screens).
    void LobbyPlayerConnect(const wchar_t* name);

    // Players by id (the front-end chat).
    void LobbyPlayerAdded(unsigned long long id, const wchar_t* name, unsigned int status);
    void LobbyPlayerRemoved(unsigned long long id);
    int LobbyPlayerIndex(unsigned long long id) const;
    const wchar_t* GetLobbyPlayerName(unsigned long long id) const;
    unsigned int GetLobbyPlayerStatus(unsigned long long id) const;
    unsigned int GetPlayerLocalStatus(unsigned long long id) const;
    void ChangeLobbyPlayerStatus(unsigned long long id, const wchar_t* name, unsigned int status);
    void SetPlayerLocalStatus(unsigned long long id, unsigned int localStatus);
    void UpdateStatusOfPlayersInList();
    void SelectPlayerID(unsigned long long id);
    // A status word after a change of the given type.
    static unsigned int ApplyStatusChange(unsigned int status, unsigned int bits, PlayerStatusChangeType type);

    // Name completion over the player list: case-insensitive on the prefix's length, a null prefix
    // matching every row. The matching row's name (and its id in `id`), or null.
    const wchar_t* FindPlayerFromPartialName(const wchar_t* prefix, unsigned long long& id) const;
    const wchar_t* FindNextPlayerFromPartialName(const wchar_t* prefix, unsigned long long& id) const;
    const wchar_t* FindPreviousPlayerFromPartialName(const wchar_t* prefix, unsigned long long& id) const;

    // Messages.
    void AddMessage(const wchar_t* text, unsigned long long lobby, bool toSecondList);
    void ReceiveMessage(LobbyChatType type, const wchar_t* sender, const wchar_t* otherParty, const wchar_t* text,
                        unsigned long long lobby, bool toSecondList);
    // The line of a chat text: with a sender, its "\n" pairs removed and the type's format filled
    // with the sender and the text; without one (a system line) the text unchanged.
    std::wstring BuildChatText(LobbyChatType type, const wchar_t* sender, const wchar_t* text) const;
    // A format filled with texts (at most kMaxLineLength characters); empty without a format.
    std::wstring FormatLine(int format, const std::vector<std::wstring>& texts) const;
    // Sends the typed text to the lobby chat of `lobby` (whisper list, one player or everybody, by
    // the input's destination and the buttons shown). Whether anything was sent.
    bool SendChatLobby(unsigned long long lobby);
    // Hands the typed text to the staging area for `to` (0: everybody); no echo. Whether a line was
    // sent.
    bool SendChatNoLobby(const StagingArea* staging, unsigned long long to);
    // A row's status icon band, name label and colour from its status words.
    void DisplayPlayerWithStatus(TouchListBoxItem* row) const;
    // The icon band a status shows (of eight): 2 in a game, else 4 away, else 1 in a game lobby,
    // else 0; 3 for a muted player.
    static int StatusBand(unsigned int status, unsigned int localStatus);

    // Mode buttons of a player row (by name): All, Whisper, Ignore, All.
    static void OnListAllClicked(InterfaceElement* button);
    static void OnListWhisperClicked(InterfaceElement* button);
    static void OnListIgnoreClicked(InterfaceElement* button);
    // A message row with a lobby id: selects that game in the lobby screen, or joins it.
    static void OnMessageClicked(InterfaceElement* row);
    static void OnMessageDoubleClicked(InterfaceElement* row);
    // What those clicks do with the row's lobby id while the screen "LobbyScreen" is loaded: the
    // lobby screen installs its select and its refresh-and-join here (null: nothing).
    typedef void (*LobbyRowAction)(unsigned long long lobby);
    static void SetLobbyRowActions(LobbyRowAction select, LobbyRowAction join);

    NewTextInput* Input() const { return m_input; }
    DestinationTextInput* DestinationInput() const { return m_destInput; }

private:
    TouchListBoxItem* MakePlayerRow(const wchar_t* name) const;
    // Sorts the player list (a row whose rank changed goes after the rows of its new rank) and keeps
    // the selected row selected.
    void SortPlayers(TouchListBoxItem* changed = nullptr);
    void SendText(unsigned long long lobby, const std::wstring& text, bool toWhisperList);

    NewTextInput* m_input = nullptr;
    DestinationTextInput* m_destInput = nullptr;
    std::vector<std::wstring> m_formatTexts;
    unsigned long long m_lobbyId = 0;
    bool m_active = false;
};

}  // namespace UI
