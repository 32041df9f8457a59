// The tactical overlay's icons. Stand-in of the icon lookup that object definitions make; the
// in-game interface issue completes it.
#pragma once

#include <cstdint>

class TacticalOverlay {
public:
    // The icon of that name: its name identifier (folded), 0 for an empty name. Reported.
    static uint32_t getTacticalIcon(const char* name);
};
