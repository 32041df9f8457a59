// The screen "LobbyScreen": the games that the installed lobby back-end finds, where a multiplayer
// game is hosted or joined. What the screens before it set up on it: LAN or Steam, the room to
// show, where its Back leads, the distance of the games listed and a lobby to join at once.
#pragma once

#include <cstdint>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// stand-in: qv_lobby
class LobbyScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "LobbyScreen";

    explicit LobbyScreen(const char* name);

    // Finds the loaded screen, puts it into LAN or Steam mode and activates it in place of the top
    // screen.
    static void Show(bool lan);
    void SetIsLanGame(bool lan);
    void SetRoomID(unsigned int room);
    void SetJoinRoom(bool join);
    void SetDistanceFilter(int distance);
    void JoinGameDirectly(unsigned long long lobby);
};

}  // namespace UI
