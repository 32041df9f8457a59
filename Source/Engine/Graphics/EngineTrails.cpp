/*
 * Reports the chunk handlers and the script set-up call through StandIn::record, and counts the
 * draw calls in a file-local counter that engineTrailsDrawCount reads back.
 */
#include "Source/Engine/Graphics/EngineTrails.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_gamerender
int handle_EngineTrailShape_Chunk(IFF*, IFFChunk*, void*, void*)
{
    StandIn::record("handle_EngineTrailShape_Chunk");
    return 0;
}


int EngineGlowManager::handle_EngineGlow_Chunk(IFF*, IFFChunk*, void*, void*)
{
    StandIn::record("EngineGlowManager::handle_EngineGlow_Chunk");
    return 0;
}

int EngineBurnManager::handle_EngineBurn_Chunk(IFF*, IFFChunk*, void*, void*)
{
    StandIn::record("EngineBurnManager::handle_EngineBurn_Chunk");
    return 0;
}

// stand-in: qv_gamerender
void engineTrailScriptingInit() { StandIn::record("engineTrailScriptingInit"); }

namespace {
uint32_t gTrailDraws = 0;
}

// The step is ignored: two calls raise the count by 2 whatever dt they pass.
void drawAllEngineTrails(float) { ++gTrailDraws; }

uint32_t engineTrailsDrawCount() { return gTrailDraws; }
