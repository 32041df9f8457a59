// The in-game interface's per-game modules: order feedback (a stand-in of its game start-up entry,
// which reports its calls; the in-game interface issue completes it) and the ship icons. (The
// taskbar: NewTaskbar.h.)
#pragma once

#include <cstdint>

class Selection;

// Starting it installs what the squadrons tell the interface through (their order feedback built
// from a command, their overlay's screen rectangle, drawing and view counter); finishing takes the
// hooks away again.
// stand-in: qv_commandui
class OrderFeedbackManager {
public:
    static bool Initialize();
    static bool Finalize();
    // The ships an order was just given to, so that their order lines show (least form: reported,
    // with the number of registrations and the last one's ships counted).
    static void registerRecentlyOrderedShips(const Selection& ships);
    static uint32_t s_registrations;
    static uint32_t s_lastRegistered;
};

// The ship icons' start-up entry is UI::ShipIcons::Create and Destroy.
#include "Source/Engine/ShipIcons.h"
