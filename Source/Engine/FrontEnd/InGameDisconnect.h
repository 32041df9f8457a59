// The lobby's receiver while a multiplayer game runs: every lobby event is ignored except the
// loss of the lobby connection, which removes the back-end and ends the running game with result
// code 5 and the reason as its message (the front end shows it when it returns).
#pragma once

#include "Source/Engine/FrontEnd/LobbyNetwork.h"

class Lobby;

class InGameDisconnect : public LobbyEventIgnore {
public:
    explicit InGameDisconnect(Lobby& lobby) : m_lobby(lobby) {}

    void OnLobbyDisconnected(const wchar_t* reason) override;

private:
    Lobby& m_lobby;
};
