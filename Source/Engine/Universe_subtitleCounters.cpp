// The subtitle countdowns the universe owns: each told to the subtitle system through the
// session's hook as it comes, all deleted together when the countdown ends.
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Universe.h"

void Universe::AddSubtitleCounter(SubtitleCounter* counter)
{
    m_subtitleCounters.push_back(counter);
    if (const auto added = SimHooks::session().subtitleCounterAdded)
        added(counter);
}

void Universe::EraseSubtitleCounters()
{
    for (SubtitleCounter* counter : m_subtitleCounters)
        delete counter;
    m_subtitleCounters.clear();
}
