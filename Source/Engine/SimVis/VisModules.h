// The per-game modules of the simulation's visuals, as the game's start-up list names them: the
// visuals service (SimVis.h) and the battle scars (Source/Engine/BattleScar/BattleScarManager.h).
// (Fog-of-war drawing: FogOfWarVis.h; the registry of static models: Source/Engine/StaticModelRegistry.h.)
#pragma once

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/SimVis/SimVis.h"
