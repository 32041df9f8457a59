// The in-game interface's per-game modules: order feedback and ship icons. Stand-ins of their game
// start-up entries, which report their calls; the in-game interface issue completes them. (The
// taskbar: NewTaskbar.h.)
#pragma once

// stand-in: qv_commandui
class OrderFeedbackManager {
public:
    static bool Initialize();
    static bool Finalize();
};

namespace UI {

// stand-in: qv_commandui
class ShipIcons {
public:
    static bool Create();
    static bool Destroy();
};

}  // namespace UI
