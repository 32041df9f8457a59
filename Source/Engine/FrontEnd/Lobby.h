// The multiplayer lobby and its chat screen. Stand-in of what a starting or ending game asks of
// them; the lobby issue completes it.
#pragma once

#include <cstdint>

class Lobby {
public:
    // Serves the lobby's network traffic.
    void Think();
    void PlayerSetPlaying(bool playing);
};

namespace UI {

class FEChatScreen {
public:
    static void ChangePlayerStatus(uint32_t status, int32_t type);
};

}  // namespace UI
