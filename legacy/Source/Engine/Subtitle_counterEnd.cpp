// The countdown's end. This edition's universe keeps no counters yet, so there are none to erase:
// the updater goes.
#include "Source/Engine/Subtitle_counter.h"

// stand-in: qv_sim_prevel
void subtitleEndCounters() { subtitleForgetCounter(); }
