// Whether the player skips a scripted sequence, which cancels the script timers: the universe's.
#include "Source/Engine/TimerMap.h"

#include "Source/Engine/Universe.h"

bool TimerMap::Skipping() const { return universe != nullptr && universe->isSkipping(); }
