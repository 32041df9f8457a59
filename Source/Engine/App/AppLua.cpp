/*
 * Gives the application's Lua state its function libraries in two layers, one for the whole run
 * and one for the length of a game. Library objects first join a manager under a name; a list of
 * names then decides which of them are bound into the state. Both layers go through the same pair
 * of list helpers, so adding a library means making its object exist before the list is walked and
 * putting its name in that list. The application layer also opens the state and its rule system,
 * so it has to come up before the game layer.
 */
#include "Source/Engine/App/AppLua.h"

#include "Source/Engine/App/LuaGameSettings.h"
#include "Source/Engine/LuaGameIO.h"
#include "Source/Engine/LuaGameMisc.h"
#include "Source/Engine/LuaMainUI.h"
#include "Source/Engine/LuaShipDebug.h"
#include "Source/Engine/LuaTools/LCWatcher.h"
#include "Source/Engine/Menus/LuaMenuSupport.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/movieRecorder.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/Graphics/LuaScene.h"
#include "Source/Saga/Graphics/LuaSubtitle.h"
#include "Source/Engine/Stats/LuaStatLogging.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/LuaHyperspace.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/LuaSelection.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/LuaTeamQuery.h"
#include "Source/Saga/LuaUniverse.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// GameLua walks this list both to register and to deregister, passing 25 each time, so a change of
// the array's size has to reach both calls. Unfilled places would be null, which the helpers skip.
const char* const LUALIB_GAME_LIST[25] = {
    "luacampaign", "statlogging", "luaping",     "luasubtitle",   "luacpu",          "luafx",
    "luanis",      "luanisdebug", "lualight",    "luasound",      "luaobjectives",   "luasensor",
    "luateamquery", "luateamactions", "luahyperspace", "luaplayer", "luauniverse",   "luarender",
    "luagamemisc", "luasky",      "luacamera",   "luagamemainui", "luagamesettings", "luaselection",
    "lualcwatcher",
};

namespace {

// Asks the application to end at its next pass (a key of the front end binds it).
void AppQuit()
{
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

// The application's own library: the movie recorder's functions, the version text, quitting and
// the screenshot functions.
class LuaAppMiscLib : public LuaLibrary {
public:
    // The one object is a file-level static, so its name joins the manager during static
    // initialisation, ahead of the list walk in AppLua::Initialize.
    LuaAppMiscLib() { LuaLibMan::AddLibrary("luaappmisc", this); }
    ~LuaAppMiscLib() override { LuaLibMan::RemLibrary("luaappmisc", this); }

    bool Register(LuaConfig& state) override
    {
        // Each binding is stored with the library as it is made, which lets DeRegister drop them
        // together without naming them.
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "movieRecorderStart", "movieRecorderStart(name, fps)",
                                                   movieRecorderStart));
        StoreLuaBindingObj(state,
                           LuaBinding::Bind(&state, "movieRecorderStop", "movieRecorderStop()", movieRecorderStop));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "movieFileType", "movieFileType(type)", movieFileType));
        StoreLuaBindingObj(state,
                           LuaBinding::Bind(&state, "movieOverExpose", "movieOverExpose(on)", movieOverExpose));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "movieOutputDirectory", "movieOutputDirectory(folder)",
                                                   movieOutputDirectory));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "GetVersionInfo", "GetVersionInfo()", GetVersionInfo));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "AppQuit", "AppQuit()", AppQuit));
        ScreenShot::BindToLua(*this, state);
        return true;
    }

    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
} s_luaAppMiscLib;

// A name's result is not looked at, so one library that cannot be registered does not stop those
// after it. The count must not exceed the array's length.
void RegisterList(LuaConfig& state, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        if (names[i] != nullptr && names[i][0] != '\0')
            state.RegisterLibrary(names[i]);
}

void DeRegisterList(LuaConfig& state, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        if (names[i] != nullptr && names[i][0] != '\0')
            state.DeRegisterLibrary(names[i]);
}

}  // namespace

bool AppLua::Initialize(LuaConfig& state)
{
    // Comes before any registration: it sets the hooks that turn bound names into console
    // keywords, and names bound earlier would miss them.
    OpenState(state);
    // Libraries made on first use are made now, so that the list finds them by name.
    LuaGameIOLib::instance();
    LuaAppMainUILib::instance();
    UI::LuaMenuSupportLib::instance();
    UI::LuaUserInterface::instance();
    // The game's and the debugging tools' libraries join the registry with the application's, so
    // that the mission scripts' list finds them too; "luashipdebug" is in no list.
    LuaGameMainUILib::instance();
    LuaGameMiscLib::instance();
    LuaLCWatcherLib::instance();
    LuaShipDebugLib::instance();
    RegisterList(state, LUALIB_APP_LIST, 6);
    return true;
}

bool AppLua::Shutdown(LuaConfig& state)
{
    // This stops only the rule system. The clear hook stays set, so the names removed next can
    // still leave the console's keywords.
    CloseState(state);
    DeRegisterList(state, LUALIB_APP_LIST, 6);
    return true;
}

bool GameLua::Initialize()
{
    // The mission-script libraries kept in the simulation's own targets join the manager here.
    LuaUniverseLib::EnsureRegistered();
    LuaTeamQueryLib::EnsureRegistered();
    LuaTeamActionsLib::EnsureRegistered();
    LuaPlayerLib::EnsureRegistered();
    LuaHyperspaceLib::EnsureRegistered();
    LuaSelectionLib::EnsureRegistered();
    LuaScene::EnsureRegistered();
    LuaFXLib::EnsureRegistered();
    LuaSubTitleLib::EnsureRegistered();
    LuaStatLoggingLib::EnsureRegistered();
    LuaGameSettingsLib::instance();
    LuaGameMainUILib::instance();
    LuaGameMiscLib::instance();
    LuaLCWatcherLib::instance();
    // Runs last, once the libraries above can be found by name. The state comes from the
    // application object, which must already exist.
    RegisterList(AppObj::Instance()->GetGlobalLuaState(), LUALIB_GAME_LIST, 25);
    return true;
}

bool GameLua::Shutdown()
{
    // Only the state's bindings go; the library objects are not released here, and the next game's
    // Initialize registers the same names again.
    DeRegisterList(AppObj::Instance()->GetGlobalLuaState(), LUALIB_GAME_LIST, 25);
    return true;
}
