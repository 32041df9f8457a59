// The screen "LobbyScreen": the games the installed lobby back-end (LAN or Steam) finds, in the
// games table through the player's filter; hosting and joining a game, which hand the resulting
// session to the game setup screen; and the lobby's chat panel.
//
// LobbyScreenDoc keeps the descriptions of the games announced and confirmed; LobbyScreenView
// shows them in the table, greys the games that cannot be joined and ages out the rows the
// back-end stops refreshing; LobbyScreenGameDisabled decides which games cannot be joined. Rows
// are appended when their game first shows and keep their place. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreenDoc.h"
#include "Source/Mathlib/vector4.h"
#include "Source/UserInterface/NewUIScreen.h"

class ConnectionAgent;
class MD5Hash;

namespace Net {
class Session;
}

namespace UI {

class ChatUI;
class NewButton;
class NewListBox;
class Table;
class TableRow;

class LobbyScreenView {
public:
    using GameDisableTest = LobbyGameDisableTest;
    // What a row of the games table carries besides its cells.
    struct RowState {
        unsigned long long id = 0;
        int maxPlayers = 0;
        unsigned int age = 0;
        bool enabled = false;
    };
    static constexpr unsigned long long kNoSelection = ~0ull;
    static constexpr unsigned int kAgeLimitMs = 6000;

    LobbyScreenView(LobbyScreenDoc* doc, GameDisableTest* disabled) : m_doc(doc), m_disabled(disabled) {}

    void SetTable(Table* table);
    Table* GetTable() const { return m_table; }
    void SetColors(const vector4& enabled, const vector4& disabled);
    GameFilter& Filter() { return m_filter; }
    // Connected to the double click of every row made from now on.
    void SetRowDoubleClick(void (*handler)(InterfaceElement*, int, int, unsigned int)) { m_rowDoubleClick = handler; }

    // Rebuilds the rows from the document (from an empty table when asked).
    void OnDocUpdated(bool clear);
    // Ages every row by `ms`; rows reaching `limit` go.
    void update(unsigned int ms, unsigned int limit);
    // Keeps the selected row's id, restored by the next OnDocUpdated while its row is enabled.
    void SaveSelection();
    // Selects the row of that id when it exists and is enabled.
    bool SelectById(unsigned long long id);
    unsigned long long SavedSelection() const { return m_savedSelection; }

    // The state of the row at the index, or null.
    const RowState* StateAt(unsigned int index) const;
    // The row of the session, or -1.
    int RowOf(unsigned long long id) const;

private:
    void UpdateRow(TableRow& row, unsigned long long id, const LobbySessionDesc& description);
    void RemoveRowAt(unsigned int index);

    LobbyScreenDoc* m_doc;
    Table* m_table = nullptr;
    GameFilter m_filter;
    GameDisableTest* m_disabled;
    vector4 m_enabledColor{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 m_disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    unsigned long long m_savedSelection = kNoSelection;
    std::map<unsigned long long, RowState> m_rows;
    void (*m_rowDoubleClick)(InterfaceElement*, int, int, unsigned int) = nullptr;
};

// The lobby events it does not list below it ignores.
class LobbyScreen : public NewUIScreen, public LobbyEventIgnore {
public:
    static constexpr const char* NAME = "LobbyScreen";
    enum Message { LM_Joining = 1, LM_Disconnected = 2, LM_CouldNotJoinRoom = 3 };
    static constexpr unsigned int kRefreshMs = 2500;

    explicit LobbyScreen(const char* name);
    ~LobbyScreen() override;

    void Update(unsigned int ms) override;
    void OnFocus(bool gained) override;
    void OnActivate(bool active) override;
    void OnPostActivate(bool active) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    void OnLobbyPlayerConnect(const wchar_t* name, bool quiet) override;
    void OnLobbyPlayerDisconnect(const wchar_t* name) override;
    void OnLobbyPlayerChanged(const wchar_t* name) override;
    void OnLobbyChat(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                     const wchar_t* text) override;
    void OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id) override;
    void OnLobbySessionListCleared() override;
    void OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id) override;
    void OnLobbySessionDeleted(unsigned long long id) override;
    void OnLobbySessionUpdated(unsigned long long id) override;
    void OnLobbyRoomJoinedResult(LobbyRoomType room, bool success) override;
    void OnLobbyDisconnected(const wchar_t* reason) override;
    void OnLobbyToJoinReturned(unsigned long long lobby) override;
    void OnLobbyRejoined(unsigned long long lobby) override;

    virtual void OnLobbyRoomJoined(bool) {}
    // Keeps the low byte as the reason shown by the next update (1, 2, 3 known).
    virtual void SessionDisconnectReason(unsigned short reason);

    // Finds the loaded screen, sets its mode and activates it in place of the top screen.
    static void Show(bool lan);
    static LobbyScreen* Find();

    void SetIsLanGame(bool lan);
    void SetRoomName(const wchar_t* name);
    void SetRoomID(unsigned int room) { m_roomId = static_cast<int32_t>(room); }
    void SetJoinRoom(bool join) { m_joinRoom = join; }
    void SetDistanceFilter(int distance);
    void SelectLobbyByID(unsigned long long id);
    void RefreshAndJoinGame(unsigned long long id);
    void JoinGameDirectly(unsigned long long id);
    void AddChatMessages(const std::vector<std::wstring>& lines);

    void DoRefreshGames(bool refresh);
    void DoJoinGame(unsigned long long id, const wchar_t* password, bool rejoin);
    void DoConnect();
    // Enters the games list: the chat panel starts, the viewing room becomes 1, the list refreshes.
    void EnterList();
    void ChooseDistance(int distance);
    void JoinSelected();
    // The typed password of a game that asked for one.
    void JoinWithPassword(const wchar_t* typed);
    void HostGame(const wchar_t* gameName, const wchar_t* password, const MD5Hash* rules);
    void GoBack();

    static void OnBackClicked(InterfaceElement* element);
    static void OnJoinGameClicked(InterfaceElement* element);
    static void OnHostGameClicked(InterfaceElement* element);
    static void OnRefreshClicked(InterfaceElement* element);
    static void OnFiltersClicked(InterfaceElement* element);
    static void OnFilterClicked_Accept(InterfaceElement* element);
    // The create-game screen's accepts: the game to host, the password of the game to join.
    static void OnPasswordClicked_Host(InterfaceElement* element);
    static void OnPasswordClicked_Join(InterfaceElement* element);
    static void OnChooseDistance(InterfaceElement* element, int index);
    static void OnRowDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnSendChat(InterfaceElement* element);
    static void OnRoomJoinFailedAccept(InterfaceElement* element);
    static void OnDisconnectedAccept(InterfaceElement* element);
    static void OnReasonAccept(InterfaceElement* element);

    // ---- what the screen holds ----
    LobbyScreenDoc& Doc() { return m_doc; }
    LobbyScreenView& View() { return *m_view; }
    ChatUI* Chat() const { return m_chat.get(); }
    // False after the screen file lacked a game colour: the screen then stays closed.
    bool IsUsable() const { return m_usable; }
    bool IsLanGame() const { return m_lan; }
    bool IsBusy() const { return m_busy; }
    bool AutoRefresh() const;
    unsigned int RefreshClock() const { return m_refreshClock; }
    uint8_t PendingDisconnectReason() const { return m_disconnectReason; }
    int32_t RoomID() const { return m_roomId; }
    bool JoinRoom() const { return m_joinRoom; }
    bool Joining() const { return m_agent != nullptr; }
    const std::wstring& Message(Message id) const { return m_messages[id - 1]; }
    const std::wstring& SteamSubtitle() const { return m_steamSubtitle; }
    const std::wstring& LanSubtitle() const { return m_lanSubtitle; }
    // The distance item values of "listDistances", in list order.
    static constexpr int kDistances[3] = {0, 2, 3};
    // Replaces the agent of a join under way (tests drive joins through it).
    void SetAgent(std::unique_ptr<ConnectionAgent> agent);

private:
    bool ErrorBoxShown() const;
    void ShowError(const std::wstring& text, void (*accept)(InterfaceElement*));

    LobbyScreenDoc m_doc;
    std::unique_ptr<LobbyScreenGameDisabled> m_disabled;
    std::unique_ptr<LobbyScreenView> m_view;
    std::unique_ptr<ChatUI> m_chat;
    Table* m_tableGames = nullptr;
    InterfaceElement* m_frmRootGame = nullptr;
    NewButton* m_btnBack = nullptr;
    NewButton* m_btnJoin = nullptr;
    NewButton* m_btnHost = nullptr;
    NewButton* m_btnRefresh = nullptr;
    NewButton* m_btnRefreshCheck = nullptr;
    NewButton* m_btnFilters = nullptr;
    NewListBox* m_listDistances = nullptr;
    InterfaceElement* m_btnDistances = nullptr;
    InterfaceElement* m_lblSubtitle = nullptr;
    InterfaceElement* m_lblSubtitleLan = nullptr;
    std::wstring m_steamSubtitle, m_lanSubtitle;
    std::wstring m_messages[3];
    int32_t m_roomId = -1;
    bool m_joinRoom = false;
    std::unique_ptr<ConnectionAgent> m_agent;
    std::unique_ptr<Net::Session> m_session;
    unsigned int m_refreshClock = 0;
    bool m_busy = false;
    uint8_t m_disconnectReason = 0;
    bool m_lan = false;
    bool m_usable = true;
    bool m_showingDistance = false;
};

}  // namespace UI
