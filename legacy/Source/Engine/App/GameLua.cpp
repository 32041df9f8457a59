// The game's script libraries in the application's Lua state while a game runs: the game start-up
// list's "GameLua" row calls these through the hooks the application object installs (the game
// session lies below the application and cannot name it).
#include "Source/Engine/App/GameLuaLibraries.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/LuaGameMisc.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/LuaUniverse.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

void RegisterLibrariesPresent(LuaConfig& state, const char* const* names, size_t count, const char* owner)
{
    for (size_t i = 0; i < count; ++i) {
        if (LuaLibMan::GetLibrary(names[i]) == nullptr) {
            dbTracefAux("%s: no library '%s' in this program; skipped", owner, names[i]);
            continue;
        }
        if (!state.RegisterLibrary(names[i]))
            dbTracefAux("%s: the library '%s' did not register", owner, names[i]);
    }
}

void DeRegisterLibrariesPresent(LuaConfig& state, const char* const* names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (LuaLibMan::GetLibrary(names[i]) != nullptr)
            state.DeRegisterLibrary(names[i]);
}

bool GameLua::Initialize()
{
    // The libraries made on first use are made now, so that the list finds them by name.
    LuaUniverseLib::EnsureRegistered();
    LuaPlayerLib::EnsureRegistered();
    LuaGameSettingsLib::instance();
    LuaGameMiscLib::instance();
    RegisterLibrariesPresent(AppObj::Instance()->GetGlobalLuaState(), LUALIB_GAME_LIST, kGameLuaLibraryCount,
                             "GameLua");
    return true;
}

bool GameLua::Shutdown()
{
    DeRegisterLibrariesPresent(AppObj::Instance()->GetGlobalLuaState(), LUALIB_GAME_LIST, kGameLuaLibraryCount);
    return true;
}
