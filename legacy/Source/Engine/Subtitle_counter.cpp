// The countdown line's link to the universe's counters. This edition's universe keeps no counters
// yet, so there is no counter updater to forget or end; the region's own countdown (an updater set
// through addTimeCounter) works as in both editions.
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Subtitle_counter.h"

// stand-in: qv_sim_prevel
void subtitleForgetCounter() {}

// stand-in: qv_sim_prevel
void subtitleEndCounters() {}
