// The game's script libraries in the application's Lua state while a game runs: the game start-up
// list's "GameLua" row calls these through the hooks the application object installs (the game
// session lies below the application and cannot name it).
#include "Source/Engine/App/GameLuaLibraries.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Saga/LuaUniverse.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

bool GameLua::Initialize()
{
    // The libraries made on first use are made now, so that the list finds them by name.
    LuaUniverseLib::EnsureRegistered();
    LuaGameSettingsLib::instance();
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    for (const char* name : LUALIB_GAME_LIST) {
        if (LuaLibMan::GetLibrary(name) == nullptr) {
            dbTracefAux("GameLua: no library '%s' in this program; skipped", name);
            continue;
        }
        if (!state.RegisterLibrary(name))
            dbTracefAux("GameLua: the library '%s' did not register", name);
    }
    return true;
}

bool GameLua::Shutdown()
{
    LuaConfig& state = AppObj::Instance()->GetGlobalLuaState();
    for (const char* name : LUALIB_GAME_LIST)
        if (LuaLibMan::GetLibrary(name) != nullptr)
            state.DeRegisterLibrary(name);
    return true;
}
