// The legacy sensors view as far as the mesh objects' drawing asks it: whether the view is on,
// whether the blink of selected objects is lit, and the colour of the dots of other objects. The
// view itself (its zoom, outlines, dots and blips) comes with the legacy interface. Game thread
// only.
#pragma once

#include "Source/Mathlib/vector4.h"

// stand-in: qv_commandui_prevel
class SensorsManager {
public:
    struct DotInfo {
        static vector4 miscPixelColour;
    };

    static bool isEnabled();
    static bool isBlinkOn();
    // Set by the view (and by tests that draw without it).
    static void setEnabled(bool enabled);
    static void setBlinkOn(bool on);
};
