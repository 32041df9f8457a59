// The mission-script host as far as the game task and the tick reach it: the one host of a running
// game and its step. The scripts, their libraries, events, rules and save come with the legacy
// mission-script host. Game thread only.
#pragma once

// stand-in: qv_saga_prevel
class Saga {
public:
    // The running game's host, null outside a game.
    static Saga* i();
    static bool Startup();
    static bool Shutdown();
    void update(float dt);

private:
    static Saga* s_instance;
};
