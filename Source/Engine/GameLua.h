// The game's Lua bindings. Stand-in of the "GameLua" entry of the game start-up list, which
// reports its calls; the bindings come with the subsystems they bind.
#pragma once

class GameLua {
public:
    static bool Initialize();
    static bool Shutdown();
};
