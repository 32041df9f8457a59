// The legacy application's multiplayer lobby, as far as the game session and the start-up list
// reach it: its start and end, its step while a game waits for its players, and whether the local
// player is in a game. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"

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
    // No lobby service reports players, takes chat lines or names the local player yet: these do
    // nothing (the name is empty).
    void RefreshPlayers();
    void ChatSendMessage(LobbyChatType type, const wchar_t* to, const wchar_t* text);
    void PlayerGetName(std::wstring& name);
};

// The application's lobby: the one the application object's record owns, handed here while the
// record exists; a program without the application object may hand one of its own. Null when
// none was handed.
Lobby* ApplicationLobby();
// The lobby ApplicationLobby gives from now on (null: none).
void SetApplicationLobby(Lobby* lobby) noexcept;
