// Whether the player skips a scripted sequence: nothing is skipped until the legacy universe
// holds the switch.
#include "Source/Engine/TimerMap.h"

// stand-in: qv_sim_prevel
bool TimerMap::Skipping() const { return false; }
