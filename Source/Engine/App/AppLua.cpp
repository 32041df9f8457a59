#include "Source/Engine/App/AppLua.h"

#include "Source/Engine/App/LuaGameSettings.h"
#include "Source/Engine/LuaGameIO.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/Graphics/BackgroundFX.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/movieRecorder.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/LuaRuleSystem.h"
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

// The effect distance tables' two script switches: reading the `.lod` files again after editing
// them, and every effect at its nearest entry whatever the distance. Quiet without the tables.
void FX_FlushLod()
{
    if (LodFX* lod = LodFX::Instance())
        lod->Flush();
}

// The highest priority of light effect that still gets a light (-1: no light effects at all).
void FXLightsPriority(int priority) { SimHooks::effects().setMaxLightPriority(priority); }

void LODFX_ForceFull(bool on)
{
    if (LodFX* lod = LodFX::Instance())
        lod->ForceFull(on);
}

// The sky's effects at infinity (the background effects): the new effect's id, 0 when none.
int FX_PlayEffectOnBackground(const char* name, vector3 direction, float scale)
{
    BackgroundFX* effects = BackgroundFX::Instance();
    return effects != nullptr ? static_cast<int>(effects->AddFX(name, direction, matrix3::ident, scale)) : 0;
}

// At a volume: in the normalised direction of its position, with its orientation.
int FX_PlayEffectOnBackgroundVolume(const char* name, const char* volume, float scale)
{
    Volume* found = GameQuery::FindVolumeByName(volume != nullptr ? volume : "", QV2_VT_Any);
    if (found == nullptr) {
        dbWarningfAux(0, "FX_PlayEffectOnBackgroundVolume: could not find object to spawn effect from (%s)",
                      volume != nullptr ? volume : "");
        return 0;
    }
    BackgroundFX* effects = BackgroundFX::Instance();
    const vector3 at = found->getPosition();
    const float length = std::sqrt(dot(at, at));
    const vector3 direction = length > 0.0f ? at * (1.0f / length) : at;
    return effects != nullptr ? static_cast<int>(effects->AddFX(name, direction, found->getCoordSys(), scale)) : 0;
}

void FX_StopEffectOnBackground(int id)
{
    if (BackgroundFX* effects = BackgroundFX::Instance(); effects != nullptr && id > 0)
        effects->StopFX(static_cast<unsigned>(id));
}

void FX_DestroyEffectOnBackground(int id)
{
    if (BackgroundFX* effects = BackgroundFX::Instance(); effects != nullptr && id > 0)
        effects->DestroyFX(static_cast<unsigned>(id));
}

// The fog functions of the level and mission scripts (library "luafog"), least form: they set the
// fog manager's values; the mission scripts' library replaces it.
void fogSetActive(bool on) { FogManager::i()->setFogCanActivate(on); }
void fogSetStart(float start) { FogManager::i()->setFogStart(start); }
void fogSetEnd(float end) { FogManager::i()->setFogEnd(end); }
void fogSetDensity(float density) { FogManager::i()->setFogDensity(density); }
void fogSetColour(float r, float g, float b, float a) { FogManager::i()->setFogColour(vector4(r, g, b, a)); }
void fogSetType(const char* name)
{
    const std::string type = name != nullptr ? name : "";
    FogManager::i()->setFogType(type == "linear" ? FogLinear : type == "exp" ? FogExp : type == "exp2" ? FogExp2 : FogNone);
}
void fogAddInterpolator(const char* name, float duration, float target)
{
    static const char* const kNames[] = {"fogStart", "fogEnd", "fogDensity", "fogR", "fogG"};
    int param = 5;
    for (int i = 0; i < 5; ++i)
        if (name != nullptr && std::string(name) == kNames[i])
            param = i;
    FogManager::i()->addInterpolator(static_cast<FogInterpParam>(param), duration, target);
}

// stand-in: qv_saga
class LuaFogLib : public LuaLibrary {
public:
    LuaFogLib() { LuaLibMan::AddLibrary("luafog", this); }
    ~LuaFogLib() override { LuaLibMan::RemLibrary("luafog", this); }

    bool Register(LuaConfig& state) override
    {
        using LuaBinding::Bind;
        StoreLuaBindingObj(state, Bind(&state, "fogSetActive", "fogSetActive(on)", fogSetActive));
        StoreLuaBindingObj(state, Bind(&state, "fogSetStart", "fogSetStart(distance)", fogSetStart));
        StoreLuaBindingObj(state, Bind(&state, "fogSetEnd", "fogSetEnd(distance)", fogSetEnd));
        StoreLuaBindingObj(state, Bind(&state, "fogSetDensity", "fogSetDensity(density)", fogSetDensity));
        StoreLuaBindingObj(state, Bind(&state, "fogSetColour", "fogSetColour(r, g, b, a)", fogSetColour));
        StoreLuaBindingObj(state, Bind(&state, "fogSetType", "fogSetType(name)", fogSetType));
        StoreLuaBindingObj(state, Bind(&state, "fogAddInterpolator", "fogAddInterpolator(name, duration, target)",
                                       fogAddInterpolator));
        return true;
    }

    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
} s_luaFogLib;

// The light library's light animation of the sky (library "lualight"), least form: the mission
// scripts' library replaces it.
void playBgLightAnim(const char* name)
{
    if (BgLightAnim* animation = BgLightAnim::Instance())
        animation->Play(name);
}

// stand-in: qv_saga
class LuaLightLib : public LuaLibrary {
public:
    LuaLightLib() { LuaLibMan::AddLibrary("lualight", this); }
    ~LuaLightLib() override { LuaLibMan::RemLibrary("lualight", this); }

    bool Register(LuaConfig& state) override
    {
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "playBgLightAnim", "playBgLightAnim(name)", playBgLightAnim));
        return true;
    }

    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
} s_luaLightLib;

// The game state's effects library, so far the distance tables' reload, the sky's effects and the
// light effects' maximum priority; the mission scripts' effects library replaces it with the whole
// set.
// stand-in: qv_saga
class LuaFXLib : public LuaLibrary {
public:
    LuaFXLib() { LuaLibMan::AddLibrary("luafx", this); }
    ~LuaFXLib() override { LuaLibMan::RemLibrary("luafx", this); }

    bool Register(LuaConfig& state) override
    {
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "FX_FlushLod", "FX_FlushLod()", FX_FlushLod));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "FX_PlayEffectOnBackground",
                                                   "FX_PlayEffectOnBackground(name, {x, y, z}, scale)",
                                                   FX_PlayEffectOnBackground));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "FX_PlayEffectOnBackgroundVolume",
                                                   "FX_PlayEffectOnBackgroundVolume(name, volume, scale)",
                                                   FX_PlayEffectOnBackgroundVolume));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "FX_StopEffectOnBackground", "FX_StopEffectOnBackground(id)",
                                                   FX_StopEffectOnBackground));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "FX_DestroyEffectOnBackground",
                                                   "FX_DestroyEffectOnBackground(id)", FX_DestroyEffectOnBackground));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "FX_Lights", "FX_Lights(priority)", FXLightsPriority));
        return true;
    }

    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
} s_luaFXLib;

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
