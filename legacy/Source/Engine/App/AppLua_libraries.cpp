// The legacy application Lua state's libraries: the application's list, each library this program
// has registered in the state from "Start AppSystems" to its shut-down; a name it lacks is skipped
// with a log line.
#include "Source/Engine/App/AppLua.h"

#include "Source/Engine/LuaMainUI.h"
#include "Source/UserInterface/LuaUserInterface.h"

bool AppLua::Initialize(LuaConfig& state)
{
    OpenState(state);
    // The libraries made on first use are made now, so that the lists find them by name.
    LuaAppMainUILib::instance();
    LuaGameMainUILib::instance();
    // The interface's own (the elements' handler texts and the dialogs' buttons call it).
    UI::LuaUserInterface::instance();
    RegisterLibrariesPresent(state, LUALIB_APP_LIST, 6, "AppLua");
    return true;
}

bool AppLua::Shutdown(LuaConfig& state)
{
    CloseState(state);
    DeRegisterLibrariesPresent(state, LUALIB_APP_LIST, 6);
    return true;
}
