// The game-session task. Stand-in of the calls the universe makes; the game-session issue
// completes it (the task, orders, game over, lag and drops).
#pragma once

#include <cstdint>
#include <memory>

class Order;

class GameObj {
public:
    static GameObj* Instance();

    // Hands an order to the running game's network (the stand-in reports it and drops it).
    static void SendOrder(std::unique_ptr<Order> order, bool force = false);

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
