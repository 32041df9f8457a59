// The legacy application's multiplayer lobby: it owns the one exchangeable back-end (LAN or
// Steam), forwards the screens' requests to it and passes what it reports to the one receiver,
// the active lobby or setup screen. Without a back-end every operation does nothing and answers
// false. It keeps a copy of the hosted session's description, the room joined last and the
// receiver that hears the lobby during a game. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/Engine/FrontEnd/LobbyTask.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"

class InGameDisconnect;

class Lobby {
public:
    Lobby();
    ~Lobby();
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    void SessionGetList();
    void RefreshPlayers();
    bool SessionUpdate(unsigned long long id);
    // The back-end's description of id, handed to the receiver as a session added directly.
    void SessionUpdated(unsigned long long id);
    // The current profile ignores the player of that name (a chat line from one is not delivered).
    static bool IsIgnoring(const wchar_t* name);

    void ChatConnect(const char* name);
    void ChatSendMessage(LobbyChatType type, const wchar_t* to, const wchar_t* text);
    void ChatReceiveMessage(LobbyChatType type, const wchar_t* from, const wchar_t* text);

#include "Source/Engine/FrontEnd/LobbyShared.h"

    LobbyEvent* m_receiver = nullptr;
    std::unique_ptr<LobbyNetwork> m_network;
    LobbySessionDesc m_hostDesc;
    LobbyTask m_task;
    int32_t m_lastRoom = -1;
    std::unique_ptr<InGameDisconnect> m_inGame;
};

// The application's lobby: the one the application object's record owns, handed here while the
// record exists; a program without the application object may hand one of its own. Null when
// none was handed.
Lobby* ApplicationLobby();
// The lobby ApplicationLobby gives from now on (null: none).
void SetApplicationLobby(Lobby* lobby) noexcept;
