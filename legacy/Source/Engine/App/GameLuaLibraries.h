// The script libraries a game registers in the application's Lua state while it runs, in their
// order. Constant texts: a list copied from the libraries' own name variables at static start would
// depend on an order of static initialisation the language leaves open.
#pragma once

#include <cstddef>
#include <string_view>

#include "Source/Engine/App/LuaGameSettings.h"

inline constexpr int kGameLuaLibraryCount = 7;
inline constexpr const char* const LUALIB_GAME_LIST[kGameLuaLibraryCount] = {
    "luaplayer_console", "luauniverse", "luarender", "luagamemisc", "luacamera", "luagamemainui", "luagamesettings",
};
static_assert(std::string_view(LUALIB_GAME_LIST[6]) == LUALIB_GAMESETTINGS, "the settings library's own name");

// Registers the list's libraries this program has in the application's Lua state, naming each it
// lacks in the log; true. Shutdown removes them again.
namespace GameLua {
bool Initialize();
bool Shutdown();
}  // namespace GameLua

class LuaConfig;

// The libraries of a list this program has, registered in the state in the list's order; each it
// lacks is named in the log ("<owner>: no library '<name>' in this program; skipped"), and one
// that does not register too. The removal takes out those it has.
void RegisterLibrariesPresent(LuaConfig& state, const char* const* names, size_t count, const char* owner);
void DeRegisterLibrariesPresent(LuaConfig& state, const char* const* names, size_t count);
