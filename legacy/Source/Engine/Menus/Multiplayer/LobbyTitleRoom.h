// The screen "LobbyTitleRoom": the entrance hall of an online lobby with chat rooms. It lists the
// rooms with their numbers of games and players, carries the title room's chat panel and sends the
// player into the chosen room's game list (the lobby screen). Neither the LAN nor the Steam
// back-end of this edition lists rooms: with them the list stays empty. Game thread only.
#pragma once

#include <memory>
#include <string>

#include "Source/Engine/FrontEnd/LobbyEvent.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class ChatUI;
class NewButton;
class Table;

class LobbyTitleRoom : public NewUIScreen, public LobbyEvent {
public:
    static constexpr const char* NAME = "LobbyTitleRoom";
    // The numbers of the screen file's "ErrorMessages".
    enum Message { LM_Joining = 1, LM_CouldNotJoinRoom = 2, LM_Disconnected = 3 };
    static constexpr size_t kChatTitleMax = 2048;

    explicit LobbyTitleRoom(const char* name);
    ~LobbyTitleRoom() override;

    void Update(unsigned int ms) override { NewUIScreen::Update(ms); }
    void OnActivate(bool active) override;
    void OnPostActivate(bool active) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    void OnLobbyPlayerConnect(const wchar_t* name, bool initial) override;
    void OnLobbyPlayerDisconnect(const wchar_t* name) override;
    void OnLobbyPlayerChanged(const wchar_t* name) override;
    void OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text) override;
    void OnLobbyChatConnectResult(bool, unsigned long) override {}
    void OnLobbySessionAdded(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionAddedDirect(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionDeleted(unsigned long long) override {}
    void OnLobbySessionUpdated(unsigned long long) override {}
    void OnLobbyRoomAdded(unsigned long long room) override;
    void OnLobbyRoomJoinedResult(LobbyRoomType room, bool ok) override;
    void OnLobbyDisconnected(const wchar_t* reason) override;

    static LobbyTitleRoom* Find();

    // Empties the rooms table, hides the join button and asks the lobby for the rooms again.
    void DoRefreshRooms();
    // A row of the room: double click joins, custom data its id, named after the room; the first
    // row ever added is selected.
    void AddRoomRow(unsigned long long room, const std::wstring& name, unsigned int games, unsigned int players);
    void UpdateRoomRow(unsigned int row, const std::wstring& name, unsigned int games, unsigned int players);

    static void OnJoinClicked(InterfaceElement* element);
    static void OnRefreshClicked(InterfaceElement* element);
    static void OnBackClicked(InterfaceElement* element);
    static void OnSendClicked(InterfaceElement* element);
    static void OnRowDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);
    // A column title's click: the table sorted alphabetically by the title's column (custom data).
    static void OnSortRooms(InterfaceElement* title);
    // The accept of the failed-room and disconnect boxes: back to the connection type screen.
    static void OnErrorClicked_BackToMainMenu(InterfaceElement* element);

    ChatUI* Chat() const { return m_chat.get(); }
    Table* Rooms() const { return m_tableRooms; }
    bool IsLeaving() const { return m_leaving; }
    bool FirstRowAdded() const { return m_firstRow; }
    const std::wstring& Message(int id) const;
    const std::string& ChatTitleID() const { return m_chatTitleId; }

private:
    void ShowError(const std::wstring& text);

    std::unique_ptr<ChatUI> m_chat;
    NewButton* m_btnJoin = nullptr;
    NewButton* m_btnRefresh = nullptr;
    Table* m_tableRooms = nullptr;
    bool m_firstRow = false;
    bool m_leaving = false;
    std::string m_chatTitleId;
    std::wstring m_messages[3];
};

}  // namespace UI
