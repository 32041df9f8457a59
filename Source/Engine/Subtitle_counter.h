// The countdown line's link to the universe's counters, which each edition keeps its own way:
// shared by the subtitle system's files.
#pragma once

// The countdown's updater goes (the system goes, or the countdown ends).
void subtitleForgetCounter();
// The countdown ended: the universe's counters are erased and the updater goes.
void subtitleEndCounters();
