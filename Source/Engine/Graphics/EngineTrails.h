// Engine trail shapes, engine glows and engine burns of a model type (chunks ETSH, GLOW and BURN of
// its model file). Stand-ins: the chunks are passed over and the calls reported; the game-world
// rendering issue completes them.
#pragma once

#include <cstdint>

#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntStatic.h"

class IFF;
class IFFChunk;

// Registers the engine trail, glow and burn definition functions in the current script state.
// Stand-in: reported.
void engineTrailScriptingInit();

// user1: the EntWithMeshStatic::Model under construction.
int handle_EngineTrailShape_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);

// stand-in: qv_gamerender
class EngineGlowManager {
public:
    static int handle_EngineGlow_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);
};

// stand-in: qv_gamerender
class EngineBurnManager {
public:
    static int handle_EngineBurn_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);
};

class EntWithMesh;

// Draws every engine trail, glow and burn with the step (least form: counts its calls).
// stand-in: qv_gamerender
void drawAllEngineTrails(float dt);
uint32_t engineTrailsDrawCount();
