/*
 * Reports the chunk handler's call and keeps static counters that show how often the two frame
 * calls were made.
 */
#include "Source/Engine/Graphics/NavLights.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_gamerender
int handle_NavLight_Chunk_New(IFF*, IFFChunk*, void*, void*)
{
    StandIn::record("handle_NavLight_Chunk_New");
    return 0;
}

uint32_t NavLightManager::s_updates = 0;
uint32_t NavLightManager::s_draws = 0;
float NavLightManager::s_lastUpdateStep = 0.0f;

void NavLightManager::updateNavLights(float dt)
{
    ++s_updates;
    // Only the latest step is kept, not a sum: 0.1 followed by 0.2 leaves 0.2.
    s_lastUpdateStep = dt;
}

void NavLightManager::drawAll(Selection&, float) { ++s_draws; }
