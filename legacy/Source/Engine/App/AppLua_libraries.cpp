// The legacy application Lua state's libraries: the application's list, each library this program
// has registered in the state from "Start AppSystems" to its shut-down; a name it lacks is skipped
// with a log line.
#include "Source/Engine/App/AppLua.h"

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

bool AppLua::Initialize(LuaConfig& state)
{
    OpenState(state);
    for (const char* name : LUALIB_APP_LIST) {
        if (LuaLibMan::GetLibrary(name) == nullptr) {
            dbTracefAux("AppLua: no library '%s' in this program; skipped", name);
            continue;
        }
        if (!state.RegisterLibrary(name))
            dbTracefAux("AppLua: the library '%s' did not register", name);
    }
    return true;
}

bool AppLua::Shutdown(LuaConfig& state)
{
    CloseState(state);
    for (const char* name : LUALIB_APP_LIST)
        if (LuaLibMan::GetLibrary(name) != nullptr)
            state.DeRegisterLibrary(name);
    return true;
}
