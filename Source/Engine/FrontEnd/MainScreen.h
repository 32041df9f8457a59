// The main game screen. Stand-in of its game start-up entry and of the user events a game sends
// it; the front-end issue completes it.
#pragma once

#include <cstdint>

// stand-in: qv_frontend
class MainScreen {
public:
    // The "Main Screen" entry of the game start-up list.
    static bool Initialize();
    static bool Denitialize();
    // 21 opens the game-over menu.
    static void MainRegionUserEvent(int32_t event, int32_t, int32_t);
};
