// The multiplayer lobby and its chat screen. Stand-in of what a starting or ending game asks of
// them; the lobby issue completes it.
#pragma once

#include <cstdint>

// stand-in: qv_lobby
class Lobby {
public:
    // Serves the lobby's network traffic.
    void Think();
    void PlayerSetPlaying(bool playing);
    // Leaves the lobby's chat (a multiplayer game is over).
    void ChatDisconnect();
};

namespace UI {

// stand-in: qv_lobby
class FEChatScreen {
public:
    static void ChangePlayerStatus(uint32_t status, int32_t type);
    // The chat channel of a lobby (0: the game's own) loses or gains a member.
    static void RemovePlayerFromChannel(uint64_t channel, uint64_t player);
    static void AddPlayerToChannel(uint64_t channel, uint64_t player, const wchar_t* name, uint32_t status);
    // Whether chat notifications (a player joining, leaving or whispering) are shown; the
    // profile's interface options set it. On at start.
    static void SetNotifications(bool on);
    static bool GetNotifications();
};

// stand-in: qv_lobby
class ConnectionTypeScreen {
public:
    // Joins the Steam lobby of that id without the lobby screens (a join from the command line).
    static void JoinSteamLobbyDirect(uint64_t lobby);
};

}  // namespace UI
