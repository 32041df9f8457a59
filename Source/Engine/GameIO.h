// Saved games as a whole. Stand-in of the load the application object asks for; the save-game
// issue completes it.
#pragma once

class GameIO {
public:
    // 0 when the saved game at `path` was loaded and its game runs, non-zero otherwise. Until
    // saved games can be loaded it says so and fails.
    static int loadGame(const char* path);
};
