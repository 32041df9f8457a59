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
class TableRow;

class LobbyTitleRoom : public NewUIScreen, public LobbyEvent {
public:
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoomShared.h"

    void OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text) override;
    void OnLobbyChatConnectResult(bool, unsigned long) override {}
    void OnLobbySessionAdded(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionAddedDirect(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionDeleted(unsigned long long) override {}
    void OnLobbySessionUpdated(unsigned long long) override {}

    // Empties the rooms table, hides the join button and asks the lobby for the rooms again.
    void DoRefreshRooms();
    // A row of the room: double click joins, custom data its id, named after the room; the first
    // row ever added is selected.
    void AddRoomRow(unsigned long long room, const std::wstring& name, unsigned int games, unsigned int players);
    void UpdateRoomRow(unsigned int row, const std::wstring& name, unsigned int games, unsigned int players);

    static void OnSendClicked(InterfaceElement* element);
    // A column title's click: the table sorted alphabetically by the title's column (custom data).
    static void OnSortRooms(InterfaceElement* title);
    // The accept of the failed-room and disconnect boxes: back to the connection type screen.
    static void OnErrorClicked_BackToMainMenu(InterfaceElement* element);

    bool FirstRowAdded() const { return m_firstRow; }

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
