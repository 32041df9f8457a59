// Screenshots. Stand-in of what the application object and its Lua library call; the game-world
// rendering issue completes it.
#pragma once

class LuaConfig;
class LuaLibrary;

// stand-in: qv_gamerender
class ScreenShot {
public:
    // Takes a screenshot now.
    static void Capture();
    // Sends screenshots to Steam only (true) or to files too; the previous setting.
    static bool ssSteamOnly(bool steamOnly);
    // Adds the screenshot functions to a Lua library in a state.
    static void BindToLua(LuaLibrary& library, LuaConfig& state);

private:
    static bool s_steamOnly;
};
