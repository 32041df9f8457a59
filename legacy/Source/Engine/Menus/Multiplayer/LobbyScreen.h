// This edition's lobby screen, "LobbyScreen": the games the lobby back-end (LAN or Steam) reports,
// in one of two tables ("tableGames" online, "tableGamesLAN" on a LAN) with host, map, game mode,
// players, ping and version; games that cannot be joined greyed; sorting by a column's title, the
// games filter, the game information popup; joining (with a password through the create-game
// dialog), hosting, refreshing and the lobby's chat. A join's connection runs in the connection
// agent, polled each frame; a session joined or hosted goes to the game setup screen.
//
// LobbyScreenDoc keeps the reported descriptions; LobbyScreenView fills the table from it through
// the view's filter, in ascending session id, rebuilding the rows on every change. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyEvent.h"
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreenDoc.h"
#include "Source/Mathlib/vector4.h"
#include "Source/UserInterface/NewUIScreen.h"

class ConnectionAgent;

namespace Net {
class Session;
}

namespace UI {

class ChatUI;
class NewButton;
class Table;

class LobbyScreenView {
public:
    using GameDisableTest = LobbyGameDisableTest;
    static constexpr unsigned long long kNoSelection = ~0ull;
    static constexpr unsigned int kCells = 6;
    // A count or ping cell holds at most this many characters.
    static constexpr size_t kNumberCellMax = 16;

    explicit LobbyScreenView(LobbyScreenDoc* doc);
    ~LobbyScreenView();
    LobbyScreenView(const LobbyScreenView&) = delete;
    LobbyScreenView& operator=(const LobbyScreenView&) = delete;

    const GameFilter& GetFilter() const { return m_filter; }
    // Takes the filter's texts and numbers and refills the table.
    void SetFilter(const GameFilter& filter);
    // The table the view fills; its column titles sort by their column.
    void SetGamesTable(Table* table);
    Table* GetGamesTable() const { return m_table; }
    // A title's click: the lobby screen's table sorted by the title's column.
    static void OnSortGames(InterfaceElement* title);
    // The table emptied and filled again from the document.
    void OnDocUpdated();
    unsigned int AddGameRow(unsigned long long id, const wchar_t* name);
    void UpdateGameRow(unsigned int row, const LobbySessionDesc& description);

    // The selected row's session id; kNoSelection when the table is empty or nothing is selected.
    unsigned long long GetSelectedID() const;
    bool IsEmpty() const;
    void SetColours(const vector4& enabled, const vector4& disabled);
    void SetGameDisableTest(GameDisableTest* test) { m_disabled = test; }
    // The cell's "lblDefaultCell" in the enabled or the disabled colour.
    void SetRowCellEnabled(Table* table, unsigned int row, unsigned int cell, bool enabled);
    void UpdateGameRowText(unsigned int row, const wchar_t* const texts[kCells]);

    const vector4& EnabledColour() const { return m_enabled; }
    const vector4& DisabledColour() const { return m_disabledColour; }

private:
    LobbyScreenDoc* m_doc;
    Table* m_table = nullptr;
    GameFilter m_filter;
    vector4 m_enabled{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 m_disabledColour{0.5f, 0.5f, 0.5f, 1.0f};
    GameDisableTest* m_disabled = nullptr;
};

class LobbyScreen : public NewUIScreen, public LobbyEvent {
public:
    static constexpr const char* NAME = "LobbyScreen";
    // The messages of "ErrorMessages", in the table's order.
    enum Message { LM_Joining = 1, LM_Disconnected = 2, LM_CouldNotJoinRoom = 3 };
    static constexpr unsigned long long kNoInfoSession = ~0ull;

    explicit LobbyScreen(const char* name);
    ~LobbyScreen() override;

    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnActivate(bool active) override;
    void OnPostActivate(bool active) override;
    void Update(unsigned int elapsedMs) override;

    static void OnBackClicked(InterfaceElement* element);
    static void OnJoinGameClicked(InterfaceElement* element);
    static void OnHostGameClicked(InterfaceElement* element);
    static void OnRefreshClicked(InterfaceElement* element);
    static void OnGameInfoClicked(InterfaceElement* element);
    static void OnSendClicked(InterfaceElement* element);
    static void OnFiltersClicked(InterfaceElement* element);
    static void OnRowDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnPasswordClicked_Join(InterfaceElement* element);
    static void OnPasswordClicked_Host(InterfaceElement* element);
    static void OnFilterClicked_Accept(InterfaceElement* element);
    static void OnErrorClicked_Back(InterfaceElement* element);
    static void OnErrorClicked_BackToMainMenu(InterfaceElement* element);

    void DoRefreshGames();
    void DoConnect();
    void DoJoinGame(unsigned long long sessionId, const wchar_t* password);
    // The chat started, the viewing room 1 and the list asked for again.
    void DoActivatedAndJoined();
    LobbyScreenView* GetView() const { return m_view.get(); }
    void SetIsLanGame(bool lan);
    void SetRoomName(const wchar_t* name);
    void SetRoomID(unsigned int room) { m_roomId = static_cast<int32_t>(room); }
    void SetJoinRoom(bool join) { m_joinRoom = join; }
    void AddChatMessages(const std::vector<std::wstring>& messages);
    // Finds the loaded screen, sets its kind and activates it in place of the top-level screen.
    static void Show(bool lan);
    static LobbyScreen* Find();

    // The lobby's events.
    void OnLobbyPlayerConnect(const wchar_t* name, bool initial) override;
    void OnLobbyPlayerDisconnect(const wchar_t* name) override;
    void OnLobbyPlayerChanged(const wchar_t* name) override;
    void OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text) override;
    void OnLobbyChatConnectResult(bool, unsigned long) override {}
    void OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id) override;
    void OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id) override;
    void OnLobbySessionDeleted(unsigned long long id) override;
    void OnLobbySessionUpdated(unsigned long long id) override;
    void OnLobbyRoomAdded(unsigned long long) override {}
    void OnLobbyRoomJoinedResult(LobbyRoomType room, bool ok) override;
    void OnLobbyDisconnected(const wchar_t* reason) override;
    virtual void OnLobbyRoomJoined(bool) {}

    // ---- what the screen holds ----
    LobbyScreenDoc& Doc() { return *m_doc; }
    ChatUI* Chat() const { return m_chat.get(); }
    bool IsLanGame() const { return m_lan; }
    int32_t RoomID() const { return m_roomId; }
    bool JoinRoom() const { return m_joinRoom; }
    unsigned long long InfoSession() const { return m_infoSession; }
    ConnectionAgent* Agent() const { return m_agent.get(); }
    Net::Session* Session() const { return m_session.get(); }
    const std::wstring& GetMessage(Message id) const { return m_messages[id - 1]; }
    const LobbyScreenGameDisabled& DisableTest() const { return m_gameDisabled; }

private:
    void ShowError(const std::wstring& text, void (*accept)(InterfaceElement*));

    std::unique_ptr<ChatUI> m_chat;
    Table* m_tableGames = nullptr;
    Table* m_tableGamesLan = nullptr;
    InterfaceElement* m_btnBack = nullptr;
    InterfaceElement* m_btnJoin = nullptr;
    InterfaceElement* m_btnHost = nullptr;
    InterfaceElement* m_btnRefresh = nullptr;
    InterfaceElement* m_btnRefreshLan = nullptr;
    InterfaceElement* m_btnGameInfo = nullptr;
    NewButton* m_btnWhisper = nullptr;
    NewButton* m_btnWhisperToList = nullptr;
    NewButton* m_btnToAll = nullptr;
    NewButton* m_btnSuppress = nullptr;
    InterfaceElement* m_lblSubtitle = nullptr;
    InterfaceElement* m_lblSubtitleLan = nullptr;
    InterfaceElement* m_frmRootGame = nullptr;
    InterfaceElement* m_frmRootGameLan = nullptr;
    std::unique_ptr<Net::Session> m_session;
    std::unique_ptr<ConnectionAgent> m_agent;
    std::wstring m_messages[3];
    int32_t m_roomId = -1;
    bool m_joinRoom = false;
    bool m_lan = false;
    unsigned long long m_infoSession = kNoInfoSession;
    std::unique_ptr<LobbyScreenView> m_view;
    std::unique_ptr<LobbyScreenDoc> m_doc;
    LobbyScreenGameDisabled m_gameDisabled;
};

}  // namespace UI
