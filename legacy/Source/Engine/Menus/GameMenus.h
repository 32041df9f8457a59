// This program's in-game menu ("GameMenu") and the game-over notice it shares with the other
// edition. Game thread only.
#pragma once

#include "Source/Engine/Menus/GameMenus_gameOver.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// The in-game menu, made by the menu factory for the game screen map's "InGameMenu": for now its
// screen file's buttons alone (no button set chosen by the kind of game, no events locked while it
// is open), and the pause state the menu key keeps for it.
// stand-in: qv_frontend_prevel
class GameMenu : public NewUIScreen {
public:
    explicit GameMenu(const char* name);
    ~GameMenu() override;

    // The universe's pause state when the menu key opened the menu, restored when it closes.
    static bool ms_isGamePaused;
};

}  // namespace UI
