// The tactical overlay's icons and rally points. Stand-in of the icon lookup that object
// definitions make and of the rally-point settings and marker; the in-game interface issue
// completes it.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

// stand-in: qv_commandui
class TacticalOverlay {
public:
    // Which carriers' rally points the overlay shows: every one, or those of selected carriers.
    static bool s_showRallyPointsAlways;
    static bool s_showRallyPointsForSelected;
    // Draws the rally-point marker (the ATIRallyPoint template) at a world position with a scale
    // (stand-in: recorded).
    static void displayRallyPoint(const vector3& position, const vector3& scale);

    // The icon of that name: its name identifier (folded), 0 for an empty name. Reported.
    static uint32_t getTacticalIcon(const char* name);
};
