#include "Source/Engine/App/AppLua.h"

#include "Source/Engine/App/LuaGameSettings.h"
#include "Source/Engine/LuaGameIO.h"
#include "Source/Engine/LuaTools/LuaMainUI.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/SimVis/LodFX.h"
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

const char* const LUALIB_APP_LIST[6] = {"debugrender",    "luagameio",    "luaappmisc",
                                        "LuaMenuSupport", "luaappmainui", "luauserinterface"};

const char* const LUALIB_GAME_LIST[25] = {
    "luacampaign", "statlogging", "luaping",     "luasubtitle",   "luacpu",          "luafx",
    "luanis",      "luanisdebug", "lualight",    "luasound",      "luaobjectives",   "luasensor",
    "luateamquery", "luateamactions", "luahyperspace", "luaplayer", "luauniverse",   "luarender",
    "luagamemisc", "luasky",      "luacamera",   "luagamemainui", "luagamesettings", "luaselection",
    "lualcwatcher",
};

namespace {

LuaRuleSystem s_ruleSys;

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
    LuaAppMiscLib() { LuaLibMan::AddLibrary("luaappmisc", this); }
    ~LuaAppMiscLib() override { LuaLibMan::RemLibrary("luaappmisc", this); }

    bool Register(LuaConfig& state) override
    {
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

// Every effect at its nearest distance-table entry whatever the distance. Quiet without the tables.
void LODFX_ForceFull(bool on)
{
    if (LodFX* lod = LodFX::Instance())
        lod->ForceFull(on);
}

// The pebbles' hidden arrangement: switched on by its guard value only, then the first 97 awake
// pebbles take the places of the picture.
void Enable_Pebble_Distribution(int guard) { EnablePebbleDistribution(guard); }
void Pebble_Distribute() { DistributePebbles(); }

// The game state's miscellaneous commands, so far the effects' full-detail switch and the pebbles'
// arrangement; the game's own library of those commands replaces it.
// stand-in: qv_campaign
class LuaGameMiscLib : public LuaLibrary {
public:
    LuaGameMiscLib() { LuaLibMan::AddLibrary("luagamemisc", this); }
    ~LuaGameMiscLib() override { LuaLibMan::RemLibrary("luagamemisc", this); }

    bool Register(LuaConfig& state) override
    {
        StoreLuaBindingObj(state,
                           LuaBinding::Bind(&state, "LODFX_ForceFull", "LODFX_ForceFull(on)", LODFX_ForceFull));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "Enable_Pebble_Distribution",
                                                   "Enable_Pebble_Distribution(n)", Enable_Pebble_Distribution));
        StoreLuaBindingObj(state,
                           LuaBinding::Bind(&state, "Pebble_Distribute", "Pebble_Distribute()", Pebble_Distribute));
        return true;
    }

    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
} s_luaGameMiscLib;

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
    state.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String | LuaConfig::LIB_Math);
    void (*onRegister)(const char*) = dbgKeywordAdd;
    void (*onClear)(const char*) = dbgKeywordRmv;
    state.SetOnRegister(onRegister);
    state.SetOnClear(onClear);
    s_ruleSys.Init(&state);
    // Libraries made on first use are made now, so that the list finds them by name.
    LuaGameIOLib::instance();
    LuaAppMainUILib::instance();
    UI::LuaUserInterface::instance();
    RegisterList(state, LUALIB_APP_LIST, 6);
    return true;
}

bool AppLua::Shutdown(LuaConfig& state)
{
    s_ruleSys.Shutdown();
    DeRegisterList(state, LUALIB_APP_LIST, 6);
    return true;
}

void AppLua::Run() { s_ruleSys.RunRules(0.1f); }

LuaRuleSystem& AppLua::GetRuleSystem() { return s_ruleSys; }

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
    RegisterList(AppObj::Instance()->GetGlobalLuaState(), LUALIB_GAME_LIST, 25);
    return true;
}

bool GameLua::Shutdown()
{
    DeRegisterList(AppObj::Instance()->GetGlobalLuaState(), LUALIB_GAME_LIST, 25);
    return true;
}

bool AppMem::Startup() { return true; }
bool AppMem::Shutdown() { return true; }
