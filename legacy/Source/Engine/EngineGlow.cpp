/*
 * Holds the one glow manager in a file-local pointer; drawing uses none of its arguments, and a
 * call only passes its own name to StandIn::record.
 */
#include "Source/Engine/EngineGlow.h"

#include "Source/Engine/StandIn.h"

namespace {

EngineGlowManager* g_glows = nullptr;

}  // namespace

bool EngineGlowManager::startup()
{
    if (g_glows != nullptr)
        return false;
    g_glows = new EngineGlowManager;
    return true;
}

bool EngineGlowManager::shutdown()
{
    delete g_glows;
    g_glows = nullptr;
    return true;
}

EngineGlowManager* EngineGlowManager::i() { return g_glows; }

void EngineGlowManager::drawEngineGlows(const Camera*, float, Selection&, int)
{
    StandIn::record("EngineGlowManager::drawEngineGlows");
}
