// The menus a running game opens: the game-over screen and the lagging-player screen (error
// messages go through the message box). Both report their calls.
#pragma once

#include <cstdint>

#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/NewUIScreenManager.h"

class Player;

namespace UI {

// stand-in: qv_frontend
class GameOverScreen {
public:
    enum Type : int32_t { Victory = 0, Defeat = 1, Exit = 2 };
    static void Show(int32_t type);
};

// Found by its name "PlayerLaggingScreen".
// stand-in: qv_frontend
class PlayerLaggingScreen : public NewUIScreen {
public:
    PlayerLaggingScreen() : NewUIScreen("PlayerLaggingScreen") {}
    void ShowPlayerLagging(Player* player, uint64_t id);
};

}  // namespace UI
