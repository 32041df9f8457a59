// The one dot manager and its start-up rows; how a batch is kept and drawn is each edition's own
// (DotManager_batch.cpp).
#include "Source/Engine/DotManager.h"

namespace {
DotManager* g_dots = nullptr;
}  // namespace

DotManager* DotManager::i()
{
    if (g_dots == nullptr)
        g_dots = create();
    return g_dots;
}

void DotManager::release()
{
    delete g_dots;
    g_dots = nullptr;
}

bool DotManagerStartup() { return DotManager::i() != nullptr; }

bool DotManagerShutdown()
{
    DotManager::release();
    return true;
}
