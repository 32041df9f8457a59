// The in-game interface's per-game modules: order feedback, ship icons and the taskbar. Stand-ins
// of what a game asks of them, which report their calls; the in-game interface issue completes
// them.
#pragma once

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
