#include "Source/Engine/luaRender.h"

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Engine/renderer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool g_bRenderEngines = true;

namespace {

bool (*gMultiplayer)() = nullptr;
bool (*gPlayingBack)() = nullptr;

bool Multiplayer() { return gMultiplayer != nullptr && gMultiplayer(); }
bool PlayingBack() { return gPlayingBack != nullptr && gPlayingBack(); }

}  // namespace

namespace LuaRender {

void setGameHooks(bool (*multiplayer)(), bool (*playingBack)())
{
    gMultiplayer = multiplayer;
    gPlayingBack = playingBack;
}

void setForceLOD(bool on) { gbForceLOD = on; }
void setForcedLODLevel(int level) { gForcedLOD = level > 0 ? static_cast<uint32_t>(level) : 0u; }

void ShowAIPaths(int mask)
{
    if (!Multiplayer())
        g_bRenderAIPaths = mask != 0;
}

void ShowEngines(int mask) { g_bRenderEngines = mask != 0; }
void RenderEffects(bool on) { g_renderEffects = on; }
void RenderShips(bool on) { g_renderShips = on; }
void ShowBackground(bool on) { g_bDisplayBackground = on; }

void ShowBattleScar(bool on)
{
    if (BattleScarManager* scars = BattleScarManager::instance())
        scars->enableRender(on);
}

void ShowLevelVolumes(bool on)
{
    if (!Multiplayer())
        g_bRenderKasVolumes = on;
}

#define QV_DEBUG_SWITCH(name, setter) \
    void name(bool on)                \
    {                                 \
        if (!Multiplayer())           \
            setter(on);               \
    }
QV_DEBUG_SWITCH(ShowShipDebug, gameRenderShowShipDebug)
QV_DEBUG_SWITCH(ShowPathTolerance, gameRenderShowPathTolerance)
QV_DEBUG_SWITCH(ShowUnitCaps, gameRenderShowUnitCaps)
QV_DEBUG_SWITCH(ShowResourceDebug, gameRenderShowResourceDebug)
QV_DEBUG_SWITCH(ShowWeaponDebug, gameRenderShowWeaponDebug)
QV_DEBUG_SWITCH(Wireframe, gameRenderSetWireframeMode)
#undef QV_DEBUG_SWITCH

void ShowInfo(bool on)
{
    if (!Multiplayer())
        grdInfoEnable("render", on);
}

void FOWVis(bool on)
{
    if (Multiplayer() && !PlayingBack())
        return;
    if (FogOfWarVis* fog = FogOfWarVis::Instance())
        fog->m_enabled = on;
}

bool GetFOWVis()
{
    const FogOfWarVis* fog = FogOfWarVis::Instance();
    return fog != nullptr && fog->m_enabled;
}

float PixelWidth() { return gameRendererGetPixelWidth(); }
float PixelHeight() { return gameRendererGetPixelHeight(); }

void EnableATIDisplay(bool on)
{
    if (MainUI::isCreated())
        MainUI::i()->enableATIDisplay(on);
}

void ReloadBattleScarTextures()
{
    if (Multiplayer())
        return;
    if (BattleScarManager* scars = BattleScarManager::instance())
        scars->reloadTextures();
}

}  // namespace LuaRender

LuaRenderLib::LuaRenderLib() { LuaLibMan::AddLibrary(LUALIB_RENDER, this); }

LuaRenderLib::~LuaRenderLib() { LuaLibMan::RemLibrary(LUALIB_RENDER, this); }

LuaRenderLib& LuaRenderLib::instance()
{
    static LuaRenderLib library;
    return library;
}

bool LuaRenderLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace LuaRender;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(setForceLOD, "setForceLOD(on)");
    QV_BIND(setForcedLODLevel, "setForcedLODLevel(level)");
    QV_BIND(ShowAIPaths, "ShowAIPaths(mask)");
    QV_BIND(ShowEngines, "ShowEngines(mask)");
    QV_BIND(RenderEffects, "RenderEffects(on)");
    QV_BIND(RenderShips, "RenderShips(on)");
    QV_BIND(ShowBackground, "ShowBackground(on)");
    QV_BIND(ShowBattleScar, "ShowBattleScar(on)");
    QV_BIND(ShowLevelVolumes, "ShowLevelVolumes(on)");
    QV_BIND(ShowShipDebug, "ShowShipDebug(on)");
    QV_BIND(ShowPathTolerance, "ShowPathTolerance(on)");
    QV_BIND(ShowUnitCaps, "ShowUnitCaps(on)");
    QV_BIND(ShowResourceDebug, "ShowResourceDebug(on)");
    QV_BIND(ShowWeaponDebug, "ShowWeaponDebug(on)");
    QV_BIND(ShowInfo, "ShowInfo(on)");
    QV_BIND(FOWVis, "FOWVis(on)");
    QV_BIND(GetFOWVis, "GetFOWVis()");
    QV_BIND(Wireframe, "Wireframe(on)");
    QV_BIND(PixelWidth, "PixelWidth()");
    QV_BIND(PixelHeight, "PixelHeight()");
    QV_BIND(EnableATIDisplay, "EnableATIDisplay(on)");
    QV_BIND(ReloadBattleScarTextures, "ReloadBattleScarTextures()");
#undef QV_BIND
    return true;
}

void LuaRenderLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
