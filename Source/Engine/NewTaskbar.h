// The in-game taskbar. Stand-in of what a game asks of it, which reports its calls.
#pragma once

// stand-in: qv_commandui
class NewTaskbar {
public:
    // The taskbar, or null when none exists.
    static NewTaskbar* Instance();
    void SwitchToSkirmish();
};
