// The application-wide multiplayer lobby: stands between the multiplayer screens and the one
// installed back-end (LobbyNetwork: LAN, Steam or none), forwards their requests and answers
// neutrally without a back-end, and delivers what happens in the lobby to the one installed
// receiver (LobbyEvent). A back-end reports either through its message queue, which the task
// "Lobby" pumps every 0.05 s, or by calling the notifications here directly (Steam). Besides
// forwarding it keeps the description of the hosted session, the lobby the player asked to join,
// the room joined last and the in-game receiver.
//
// Everything runs on the game thread (the task, the screens and the Steam callbacks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/FrontEnd/LobbyTask.h"

class InGameDisconnect;
class Lobby;


class Lobby {
public:
    Lobby();
    virtual ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    virtual void LobbyEntryReturned(unsigned long long lobby);
    virtual void RejoinLobby();

    bool IsRunning() const { return m_task.lobby != nullptr; }

    void SessionGetList(bool refresh, int distance);
    void RefreshPlayers(unsigned long long lobby);
    void ClearSessions();
    void SessionAdded(unsigned long long id);
    void ChatRoomUpdated(unsigned long long) {}

    unsigned int PlayerGetStatus();
    void PlayerSetStatus(unsigned int status, bool alsoGameLobby);

    void ChatConnect(unsigned long long lobby, const char* name);
    void ChatSendMessage(unsigned long long lobby, const wchar_t* text);
    void ChatReceiveMessage(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                            const wchar_t* text);

    void SetLobbyToJoin(unsigned long long lobby) { m_lobbyToJoin = lobby; }
    unsigned long long GetLobbyToJoin() const { return m_lobbyToJoin; }

#include "Source/Engine/FrontEnd/LobbyShared.h"

    LobbyEvent* m_receiver = nullptr;
    std::unique_ptr<LobbyNetwork> m_network;
    LobbyTask m_task;
    int32_t m_lastRoom = -1;
    LobbySessionDesc m_hostDesc;
    std::unique_ptr<InGameDisconnect> m_inGame;
    unsigned long long m_lobbyToJoin = 0;
};

// The application's lobby; null before the application object exists.
Lobby* ApplicationLobby();

// Whether the front-end chat screen is loaded (the lobby's chat events go to it then).
bool LobbyChatScreenShown();

// The front-end chat screen that the lobby's callers reach by name.
#include "Source/Engine/Menus/FEChatScreen.h"
