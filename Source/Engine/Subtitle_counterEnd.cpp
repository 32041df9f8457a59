// The countdown's end: the universe's counters are erased and the updater goes.
#include "Source/Engine/Subtitle_counter.h"
#include "Source/Engine/Universe.h"

void subtitleEndCounters()
{
    if (universe != nullptr)
        universe->EraseSubtitleCounters();
    subtitleForgetCounter();
}
