#include "Source/Engine/EngineBurn.h"

#include "Source/Engine/StandIn.h"

namespace {

EngineBurnManager* g_burns = nullptr;

}  // namespace

// stand-in: qv_rendermodels_prevel
bool EngineBurnManager::startup()
{
    if (g_burns != nullptr)
        return false;
    g_burns = new EngineBurnManager;
    return true;
}

// stand-in: qv_rendermodels_prevel
bool EngineBurnManager::shutdown()
{
    delete g_burns;
    g_burns = nullptr;
    return true;
}

EngineBurnManager* EngineBurnManager::i() { return g_burns; }

// stand-in: qv_rendermodels_prevel
void EngineBurnManager::drawAllEngineBurns(const Camera*, float, Selection&)
{
    StandIn::record("EngineBurnManager::drawAllEngineBurns");
}
