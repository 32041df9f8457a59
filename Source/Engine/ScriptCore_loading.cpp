// Before a data script runs, a long load on the game thread lets the loading screen move on.
#include "Source/Engine/ScriptCore_steps.h"

#include "Source/Engine/SimHooks/Session.h"

void sctBeforeChunk()
{
    if (const auto loadingUpdate = SimHooks::session().loadingUpdate)
        loadingUpdate();
}
