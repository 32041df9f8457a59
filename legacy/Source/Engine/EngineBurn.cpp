/*
 * Holds the one burn manager in a file-local pointer; drawing touches neither camera nor objects,
 * and a call only passes its own name to StandIn::record.
 */
#include "Source/Engine/EngineBurn.h"

#include "Source/Engine/StandIn.h"

namespace {

EngineBurnManager* g_burns = nullptr;

}  // namespace

bool EngineBurnManager::startup()
{
    if (g_burns != nullptr)
        return false;
    g_burns = new EngineBurnManager;
    return true;
}

bool EngineBurnManager::shutdown()
{
    delete g_burns;
    g_burns = nullptr;
    return true;
}

EngineBurnManager* EngineBurnManager::i() { return g_burns; }

void EngineBurnManager::drawAllEngineBurns(const Camera*, float, Selection&)
{
    StandIn::record("EngineBurnManager::drawAllEngineBurns");
}
