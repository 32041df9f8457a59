// The objects of the mission scripts' player library "luaplayer" and of its one-function twin
// "luaplayer_console", the name result they hand back, and the player lookup the library's files
// share. Each edition's LuaPlayer.h declares its functions; the objects and the lookup are both
// editions' (LuaPlayer_library.cpp). Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaPlayerLib : public LuaLibrary {
public:
    static LuaPlayerLib& instance();
    // Adds "luaplayer" and then "luaplayer_console" unless libraries of those names are there.
    static void EnsureRegistered();

    // The tag "wchar_t", the functions, then the constants.
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

class LuaPlayerConsoleLib : public LuaLibrary {
public:
    static LuaPlayerConsoleLib& instance();
    // The tag "wchar_t", "Player_GetRU", then the constants.
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

// A player's name for a script: the "wchar_t" user value, or nil when there is no player.
struct PlayerNameResult {
    const wchar_t* text = nullptr;
};

namespace LuaBinding {
template <>
struct Result<PlayerNameResult> {
    static int Push(lua_State* L, const PlayerNameResult& name)
    {
        if (name.text == nullptr) {
            lua_pushnil(L);
            return 1;
        }
        return Result<const wchar_t*>::Push(L, name.text);
    }
};
}  // namespace LuaBinding

// The player of an index (a script's -1 and 4294967295 both name the neutral player), or null;
// the traced form writes "<format>" with the index as %d through the edition's script trace.
class Player;
namespace PlayerLibrary {
Player* Find(unsigned int index);
Player* FindTraced(unsigned int index, const char* format);
// A text the binding gave, or "".
inline const char* Text(const char* s) { return s != nullptr ? s : ""; }
}  // namespace PlayerLibrary
