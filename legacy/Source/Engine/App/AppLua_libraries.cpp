// The legacy application Lua state's libraries: the application's list, each library this program
// has registered in the state from "Start AppSystems" to its shut-down; a name it lacks is skipped
// with a log line.
#include "Source/Engine/App/AppLua.h"

bool AppLua::Initialize(LuaConfig& state)
{
    OpenState(state);
    RegisterLibrariesPresent(state, LUALIB_APP_LIST, 6, "AppLua");
    return true;
}

bool AppLua::Shutdown(LuaConfig& state)
{
    CloseState(state);
    DeRegisterLibrariesPresent(state, LUALIB_APP_LIST, 6);
    return true;
}
