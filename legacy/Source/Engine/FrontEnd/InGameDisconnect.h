// The lobby's receiver while a network game runs: it hears every lobby event and acts on one, the
// loss of the lobby connection, which removes the back-end and ends the running game with result
// code 5 and the reason as its message (the front end shows it when it returns). Chat reaching the
// lobby during a game is not shown through it.
#pragma once

#include "Source/Engine/FrontEnd/LobbyEvent.h"

class Lobby;

class InGameDisconnect final : public LobbyEvent {
public:
    explicit InGameDisconnect(Lobby& lobby) : m_lobby(lobby) {}

    void OnLobbyPlayerConnect(const wchar_t*, bool) override {}
    void OnLobbyPlayerDisconnect(const wchar_t*) override {}
    void OnLobbyPlayerChanged(const wchar_t*) override {}
    void OnLobbyChat(LobbyChatType, const wchar_t*, const wchar_t*) override {}
    void OnLobbyChatConnectResult(bool, unsigned long) override {}
    void OnLobbySessionAdded(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionAddedDirect(const LobbySessionDesc&, unsigned long long) override {}
    void OnLobbySessionDeleted(unsigned long long) override {}
    void OnLobbySessionUpdated(unsigned long long) override {}
    void OnLobbyRoomAdded(unsigned long long) override {}
    void OnLobbyRoomJoinedResult(LobbyRoomType, bool) override {}
    void OnLobbyDisconnected(const wchar_t* reason) override;

private:
    Lobby& m_lobby;
};
