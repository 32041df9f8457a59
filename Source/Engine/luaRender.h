// The script library "luarender": Lua scripts' and the debug console's switches over the world
// renderer: forced level of detail, what is drawn, the debug overlays, the fog-of-war view and the
// pixel size. Functions marked "blocked" do nothing in a game of rules format 2 (every player's
// drawing alike) and return the format there. Game thread.
#pragma once

#include <cstdint>

#include "Source/Engine/luaRenderLib.h"

// Stored by "ShowEngines" and "RenderEffects"; no drawing reads them.
extern bool g_bRenderEngines;
extern bool g_renderEffects;

namespace LuaRender {
void setForceLOD(bool on);
void setForcedLODLevel(int level);
int ShowAIPaths(int show);
void ShowEngines(int show);
void RenderEffects(bool on);
void RenderShips(bool on);
int ShowBackground(bool show);
int ShowLevelVolumes(bool show);
int ShowShipDebug(bool show);
int ShowPathTolerance(bool show);
int ShowUnitCaps(bool show);
int ShowResourceDebug(bool show);
int ShowWeaponDebug(bool show);
int ShowShipTargetDebug(bool show);
int ShowNavLightDebug(bool show);
void ShowInfo(bool show);
// Refused in a game of rules format 2 unless a recorded game plays back; nothing without the
// fog-of-war view.
void FOWVis(bool on);
bool GetFOWVis();
int Wireframe(bool on);
float PixelWidth();
float PixelHeight();
void EnableATIDisplay(bool on);
int ReloadBattleScarTextures();
}  // namespace LuaRender
