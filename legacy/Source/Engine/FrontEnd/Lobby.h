// The legacy application's multiplayer lobby, as far as the game session reaches it: its step
// while a game waits for its players, and whether the local player is in a game. Game thread only.
#pragma once

// stand-in: qv_lobby_prevel
class Lobby {
public:
    void Think();
    void PlayerSetPlaying(bool playing);
};

// The application's lobby (always there in the legacy program).
Lobby* ApplicationLobby();
