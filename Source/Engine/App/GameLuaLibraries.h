// The script libraries a game registers in the application's Lua state while it runs, and the
// registration itself.
#pragma once

namespace GameLua {

// Registers the 25 game libraries (those that exist) in the application Lua state; true.
bool Initialize();
bool Shutdown();

}  // namespace GameLua

// The game's library list, for inspection.
extern const char* const LUALIB_GAME_LIST[25];
