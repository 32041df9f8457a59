// A loaded counter re-attaches itself to the countdown region through the session's hook; this
// edition's post-restore takes no container.
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SubtitleCounter.h"

void SubtitleCounter::postRestore()
{
    if (const auto added = SimHooks::session().subtitleCounterAdded)
        added(this);
}
