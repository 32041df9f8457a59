// Screenshots. Stand-in of what the application object and its Lua library call; the game-world
// rendering issue completes it. Capture already writes the frame as a colour JPEG
// ("screen:ssNNNNN.jpg"), and the application's Lua state has "screenshot" and "ssSteamOnly";
// hiding the menus, TGA files, posters, black and white, Steam and the other settings' functions
// come with that issue.
#pragma once

class LuaConfig;
class LuaLibrary;

// One more than the highest number following the first `prefix` (lower case) in the lower-cased
// names of the files matching `pattern`, or 0; names without a number there do not count.
unsigned NextNumberedFile(const char* pattern, const char* prefix);

// stand-in: qv_gamerender
class ScreenShot {
public:
    // Takes a screenshot now: unless Steam only, the window's pixels as the next numbered JPEG
    // under "screen:".
    static void Capture();
    // Sends screenshots to Steam only (true) or to files too; the previous setting.
    static bool ssSteamOnly(bool steamOnly);
    // Adds the screenshot functions to a Lua library in a state: "screenshot" (Capture) and
    // "ssSteamOnly" (on).
    static void BindToLua(LuaLibrary& library, LuaConfig& state);

private:
    static bool s_steamOnly;
};
