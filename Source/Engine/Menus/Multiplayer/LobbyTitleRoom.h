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
class TableRow;

// The lobby events it does not list below it ignores.
class LobbyTitleRoom : public NewUIScreen, public LobbyEventIgnore {
public:
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoomShared.h"

    void OnLobbyChat(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                     const wchar_t* text) override;

    void RefreshRooms();
    // Into the selected room's game list; needs a selected row and the lobby screen.
    void JoinSelectedRoom();
    void GoBack();

    static void OnSendChat(InterfaceElement* element);
    static void OnSortByName(InterfaceElement* element);
    static void OnSortByGames(InterfaceElement* element);
    static void OnSortByPlayers(InterfaceElement* element);
    // The accept of the failed-room and disconnect boxes: back to the connection type screen.
    static void OnBackToConnectionType(InterfaceElement* element);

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
