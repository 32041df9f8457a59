// The legacy application's multiplayer lobby, as far as the game session and the start-up list
// reach it: its start and end, its step while a game waits for its players, and whether the local
// player is in a game. Game thread only.
#pragma once

// stand-in: qv_lobby_prevel
class Lobby {
public:
    // The start-up list's "Lobby" entry: no lobby service is opened yet, so nothing to start or end.
    void Initialize() {}
    void Shutdown() {}
    void Think();
    void PlayerSetPlaying(bool playing);
    // Leaves the lobby's chat: no lobby chat is joined yet, so there is nothing to leave.
    void ChatDisconnect() {}
};

// The application's lobby: the one the application object's record owns, handed here while the
// record exists; a program without the application object may hand one of its own. Null when
// none was handed.
Lobby* ApplicationLobby();
// The lobby ApplicationLobby gives from now on (null: none).
void SetApplicationLobby(Lobby* lobby) noexcept;
