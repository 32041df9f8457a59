// This edition's script library "luarender": the scripts' and debug console's switches over the
// world renderer (forced level of detail, what is drawn, the debug displays, the "render" info page,
// the fog-of-war view, wireframe) and the pixel size. The debug switches do nothing in a
// multiplayer game, where every player's picture must stay alike; the fog-of-war switch works
// there only while a recorded game plays back. Game thread.
#pragma once

#include "Source/Engine/luaRenderLib.h"

// Stored by "ShowEngines" (on at start).
extern bool g_bRenderEngines;

namespace LuaRender {
void setForceLOD(bool on);
void setForcedLODLevel(int level);
void ShowAIPaths(int mask);
void ShowEngines(int mask);
void RenderEffects(bool on);
void RenderShips(bool on);
void ShowBackground(bool on);
void ShowBattleScar(bool on);
void ShowLevelVolumes(bool on);
void ShowShipDebug(bool on);
void ShowPathTolerance(bool on);
void ShowUnitCaps(bool on);
void ShowResourceDebug(bool on);
void ShowWeaponDebug(bool on);
void ShowInfo(bool on);
void FOWVis(bool on);
bool GetFOWVis();
void Wireframe(bool on);
float PixelWidth();
float PixelHeight();
void EnableATIDisplay(bool on);
void ReloadBattleScarTextures();

// The game's kind as the switches ask it: whether a multiplayer game runs, and whether a recorded
// game plays back. The game settings install them; without them no game is multiplayer.
void setGameHooks(bool (*multiplayer)(), bool (*playingBack)());
}  // namespace LuaRender
