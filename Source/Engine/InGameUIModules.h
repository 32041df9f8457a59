// The in-game interface's per-game modules: order feedback, ship icons and the taskbar. Stand-ins
// of what a game asks of them, which report their calls; the in-game interface issue completes
// them.
#pragma once

// Starting it installs what the squadrons tell the interface through (their order feedback built
// from a command, their overlay's screen rectangle, drawing and view counter); finishing takes the
// hooks away again.
class OrderFeedbackManager {
public:
    static bool Initialize();
    static bool Finalize();
};

namespace UI {

class ShipIcons {
public:
    static bool Create();
    static bool Destroy();
};

}  // namespace UI

class NewTaskbar {
public:
    // The taskbar, or null when none exists.
    static NewTaskbar* Instance();
    void SwitchToSkirmish();
};
