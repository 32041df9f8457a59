/*
 * Gives scripts and the debug console their switches over the world renderer. Register binds each
 * function to a script name, and a script's call then sets a renderer global or passes the value
 * on to the object in charge. Some switches first ask two installed hooks what kind of game runs,
 * and do nothing when it forbids them. The state lies with the renderer and those objects, apart
 * from the engine switch and the hooks kept here.
 */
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

// Null until setGameHooks installs them, and a missing hook answers false.
bool (*gMultiplayer)() = nullptr;
bool (*gPlayingBack)() = nullptr;

bool Multiplayer() { return gMultiplayer != nullptr && gMultiplayer(); }
bool PlayingBack() { return gPlayingBack != nullptr && gPlayingBack(); }

}  // namespace

namespace LuaRender {

// Replaces both hooks at once. The pointers are kept and called again at each switch, so the
// functions must stay callable; null takes a hook away.
void setGameHooks(bool (*multiplayer)(), bool (*playingBack)())
{
    gMultiplayer = multiplayer;
    gPlayingBack = playingBack;
}

void setForceLOD(bool on) { gbForceLOD = on; }
// Negative levels become 0, since the renderer's value is unsigned: -3 gives 0 and 2 gives 2.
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
    // Without a manager the call is dropped and not remembered for one created later.
    if (BattleScarManager* scars = BattleScarManager::instance())
        scars->enableRender(on);
}

void ShowLevelVolumes(bool on)
{
    if (!Multiplayer())
        g_bRenderKasVolumes = on;
}

// Defines a switch that passes its value to the setter outside multiplayer games. The game's kind
// is asked at each call, not once at registration.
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
    // Refused only in a live multiplayer game. When a recorded multiplayer game plays back both
    // hooks are true, and the switch works.
    if (Multiplayer() && !PlayingBack())
        return;
    if (FogOfWarVis* fog = FogOfWarVis::Instance())
        fog->m_enabled = on;
}

bool GetFOWVis()
{
    // A missing fog view reads as off.
    const FogOfWarVis* fog = FogOfWarVis::Instance();
    return fog != nullptr && fog->m_enabled;
}

float PixelWidth() { return gameRendererGetPixelWidth(); }
float PixelHeight() { return gameRendererGetPixelHeight(); }

void EnableATIDisplay(bool on)
{
    // Asked first, so that a script running before the interface exists does not reach for it.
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

// Binds the functions to the given state and hands each binding to StoreLuaBindingObj. A new
// switch needs a line here besides its function; setGameHooks is left out, so scripts cannot
// change the hooks through this library.
bool LuaRenderLib::Register(LuaConfig& state)
{
    using namespace LuaRender;
    // Each function under its own name, with the usage a wrong call reports.
    auto add = [this, &state](const char* name, const char* usage, auto function) {
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, name, usage, function));
    };
    add("setForceLOD", "setForceLOD(on)", setForceLOD);
    add("setForcedLODLevel", "setForcedLODLevel(level)", setForcedLODLevel);
    add("ShowAIPaths", "ShowAIPaths(mask)", ShowAIPaths);
    add("ShowEngines", "ShowEngines(mask)", ShowEngines);
    add("RenderEffects", "RenderEffects(on)", RenderEffects);
    add("RenderShips", "RenderShips(on)", RenderShips);
    add("ShowBackground", "ShowBackground(on)", ShowBackground);
    add("ShowBattleScar", "ShowBattleScar(on)", ShowBattleScar);
    add("ShowLevelVolumes", "ShowLevelVolumes(on)", ShowLevelVolumes);
    add("ShowShipDebug", "ShowShipDebug(on)", ShowShipDebug);
    add("ShowPathTolerance", "ShowPathTolerance(on)", ShowPathTolerance);
    add("ShowUnitCaps", "ShowUnitCaps(on)", ShowUnitCaps);
    add("ShowResourceDebug", "ShowResourceDebug(on)", ShowResourceDebug);
    add("ShowWeaponDebug", "ShowWeaponDebug(on)", ShowWeaponDebug);
    add("ShowInfo", "ShowInfo(on)", ShowInfo);
    add("FOWVis", "FOWVis(on)", FOWVis);
    add("GetFOWVis", "GetFOWVis()", GetFOWVis);
    add("Wireframe", "Wireframe(on)", Wireframe);
    add("PixelWidth", "PixelWidth()", PixelWidth);
    add("PixelHeight", "PixelHeight()", PixelHeight);
    add("EnableATIDisplay", "EnableATIDisplay(on)", EnableATIDisplay);
    add("ReloadBattleScarTextures", "ReloadBattleScarTextures()", ReloadBattleScarTextures);
    return true;
}
