// The game-session task. Stand-in of the calls the universe makes; the game-session issue
// completes it (the task, orders, game over, lag and drops).
#pragma once

#include <cstdint>

class GameObj {
public:
    static GameObj* Instance();

    // The "autoAI" option's switch of the local player to a computer player.
    void SetLocalPlayerToCpuPlayer();
    // Shows another player's view (replays).
    void ChangeLocalPlayer(int32_t index);

    // Starting and ending a game (the application object's transitions). Until the game session
    // exists no game starts: StartGame says so and returns false.
    static bool StartGame();
    static void OnPreLoad();
    void ExitGame();
    void requestExit();
};
