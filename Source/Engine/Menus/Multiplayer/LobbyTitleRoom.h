// The screen "LobbyTitleRoom": the entrance hall of a lobby service with chat rooms. It lists the
// rooms with their numbers of games and players, carries the title room's chat panel and sends the
// player into the chosen room's game list (the lobby screen). Neither the LAN nor the Steam
// back-end lists rooms: with them the list stays empty. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class ChatUI;
class NewButton;
class Table;

// The lobby events it does not list below it ignores.
class LobbyTitleRoom : public NewUIScreen, public LobbyEventIgnore {
public:
    static constexpr const char* NAME = "LobbyTitleRoom";
    // The order differs from the lobby screen's: 2 is the failed room, 3 the disconnect.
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

    void OnLobbyPlayerConnect(const wchar_t* name, bool quiet) override;
    void OnLobbyPlayerDisconnect(const wchar_t* name) override;
    void OnLobbyPlayerChanged(const wchar_t* name) override;
    void OnLobbyChat(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                     const wchar_t* text) override;
    void OnLobbyRoomAdded(unsigned long long room) override;
    void OnLobbyRoomJoinedResult(LobbyRoomType room, bool success) override;
    void OnLobbyDisconnected(const wchar_t* reason) override;

    static LobbyTitleRoom* Find();

    void RefreshRooms();
    // Into the selected room's game list; needs a selected row and the lobby screen.
    void JoinSelectedRoom();
    void GoBack();

    static void OnBackClicked(InterfaceElement* element);
    static void OnJoinClicked(InterfaceElement* element);
    static void OnRowDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnRefreshClicked(InterfaceElement* element);
    static void OnSendChat(InterfaceElement* element);
    static void OnSortByName(InterfaceElement* element);
    static void OnSortByGames(InterfaceElement* element);
    static void OnSortByPlayers(InterfaceElement* element);
    // The accept of the failed-room and disconnect boxes: back to the connection type screen.
    static void OnBackToConnectionType(InterfaceElement* element);

    ChatUI* Chat() const { return m_chat.get(); }
    Table* Rooms() const { return m_tableRooms; }
    bool IsLeaving() const { return m_leaving; }
    const std::wstring& Message(Message id) const { return m_messages[id - 1]; }
    const std::string& ChatTitleID() const { return m_chatTitleId; }

private:
    void ShowError(const std::wstring& text);

    std::unique_ptr<ChatUI> m_chat;
    Table* m_tableRooms = nullptr;
    NewButton* m_btnJoin = nullptr;
    NewButton* m_btnRefresh = nullptr;
    std::string m_chatTitleId;
    std::wstring m_messages[3];
    bool m_autoSelected = false;
    bool m_leaving = false;
};

}  // namespace UI
