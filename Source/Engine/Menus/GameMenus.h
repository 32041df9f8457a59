// The menus a running game opens: the game-over screen, error messages and the lagging-player
// screen. Stand-ins that report their calls; the menus issue completes them.
#pragma once

#include <cstdint>

#include "Source/UserInterface/NewUIScreenManager.h"

class Player;

namespace UI {

// stand-in: qv_frontend
class GameOverScreen {
public:
    enum Type : int32_t { Victory = 0, Defeat = 1, Exit = 2 };
    static void Show(int32_t type);
};

// stand-in: qv_frontend
class ErrorMessage {
public:
    static void Show(const wchar_t* text, int32_t buttons, void*, void*);
};

// Found by its name "PlayerLaggingScreen".
// stand-in: qv_frontend
class PlayerLaggingScreen : public NewUIScreen {
public:
    PlayerLaggingScreen() : NewUIScreen("PlayerLaggingScreen") {}
    void ShowPlayerLagging(Player* player, uint64_t id);
};

}  // namespace UI
