/*
 * Each script function here is a thin forwarder that turns its Lua argument into a call on the
 * game renderer, the fog-of-war view, the interface or the battle-scar script, or into a write to
 * a global switch. Register binds them all to one Lua state. Functions that would make one
 * player's picture differ ask Blocked() first and return the rules format instead of acting.
 */
#include "Source/Engine/luaRender.h"

#include "Source/Engine/BattleScar/BattleScarScript.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/renderer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool g_bRenderEngines = false;
bool g_renderEffects = true;

namespace {

// In a game of rules format 2 every player's picture must stay alike.
constexpr int32_t kBlockingFormat = GameSettings::RF_MULTIPLAYER;

// The format is read again on each call, so a script loaded before a game starts is still held to
// that game's rules.
bool Blocked() { return GameSettings::CurrentRulesFormat() == kBlockingFormat; }

}  // namespace

namespace LuaRender {

void setForceLOD(bool on) { gbForceLOD = on; }
// Zero and negative levels all become 0: -3 gives 0, 2 gives 2. Without the test, the cast would
// turn -3 into a huge unsigned level.
void setForcedLODLevel(int level) { gForcedLOD = level > 0 ? static_cast<uint32_t>(level) : 0u; }

int ShowAIPaths(int show)
{
    // The test comes before the renderer call, so a refused call leaves the current setting as it
    // was.
    if (Blocked())
        return kBlockingFormat;
    return static_cast<int>(gameRenderShowAIPaths(static_cast<unsigned>(show)));
}

void ShowEngines(int show) { g_bRenderEngines = show != 0; }
void RenderEffects(bool on) { g_renderEffects = on; }
void RenderShips(bool on) { gameRenderSetRenderShips(on); }
int ShowBackground(bool show) { return gameRenderShowBackground(show) ? 1 : 0; }

// Makes one blocked setter per use. The result is 1 or 0 from the renderer's answer, or 2 when
// refused, so a script can tell a refusal from both ordinary answers.
#define QV_BLOCKED_SETTER(name, setter)                 \
    int name(bool show)                                 \
    {                                                   \
        if (Blocked())                                  \
            return kBlockingFormat;                     \
        return setter(show) ? 1 : 0;                    \
    }
QV_BLOCKED_SETTER(ShowLevelVolumes, gameRenderShowLevelVolumes)
QV_BLOCKED_SETTER(ShowShipDebug, gameRenderShowShipDebug)
QV_BLOCKED_SETTER(ShowPathTolerance, gameRenderShowPathTolerance)
QV_BLOCKED_SETTER(ShowUnitCaps, gameRenderShowUnitCaps)
QV_BLOCKED_SETTER(ShowResourceDebug, gameRenderShowResourceDebug)
QV_BLOCKED_SETTER(ShowWeaponDebug, gameRenderShowWeaponDebug)
QV_BLOCKED_SETTER(ShowShipTargetDebug, gameRenderShowShipTargetDebug)
QV_BLOCKED_SETTER(ShowNavLightDebug, gameRenderShowNavLightDebug)
QV_BLOCKED_SETTER(Wireframe, gameRenderSetWireframeMode)
#undef QV_BLOCKED_SETTER

void ShowInfo(bool) {}
void FOWVis(bool on) { FogOfWarVis::ScriptSet(on); }
bool GetFOWVis() { return FogOfWarVis::ScriptGet(); }
float PixelWidth() { return gameRendererGetPixelWidth(); }
float PixelHeight() { return gameRendererGetPixelHeight(); }
void EnableATIDisplay(bool on) { MainUI::i()->enableATIDisplay(on); }

// Returns 0 once the reload has been run and 2 when it was refused, so here 0 is the answer for
// work done.
int ReloadBattleScarTextures()
{
    if (Blocked())
        return kBlockingFormat;
    BattleScarScript::ReloadBattleScarTextures();
    return 0;
}

}  // namespace LuaRender

bool LuaRenderLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace LuaRender;
// The #fn text makes the C++ function's name the name scripts call, so renaming a function above
// breaks the scripts that use it. The stored binding objects are what DeRegister clears.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(setForceLOD, "setForceLOD(on)");
    QV_BIND(setForcedLODLevel, "setForcedLODLevel(level)");
    QV_BIND(ShowAIPaths, "ShowAIPaths(show)");
    QV_BIND(ShowEngines, "ShowEngines(show)");
    QV_BIND(RenderEffects, "RenderEffects(on)");
    QV_BIND(RenderShips, "RenderShips(on)");
    QV_BIND(ShowBackground, "ShowBackground(show)");
    QV_BIND(ShowLevelVolumes, "ShowLevelVolumes(show)");
    QV_BIND(ShowShipDebug, "ShowShipDebug(show)");
    QV_BIND(ShowPathTolerance, "ShowPathTolerance(show)");
    QV_BIND(ShowUnitCaps, "ShowUnitCaps(show)");
    QV_BIND(ShowResourceDebug, "ShowResourceDebug(show)");
    QV_BIND(ShowWeaponDebug, "ShowWeaponDebug(show)");
    QV_BIND(ShowShipTargetDebug, "ShowShipTargetDebug(show)");
    QV_BIND(ShowNavLightDebug, "ShowNavLightDebug(show)");
    QV_BIND(ShowInfo, "ShowInfo(show)");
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
