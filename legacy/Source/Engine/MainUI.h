// The in-game main interface as the legacy interface's controls reach it: whether it exists and
// the instance, and the switches of its input handling and camera panning that a focused text
// field turns off while it has the focus. The legacy command interface gives it the rest.
#pragma once

class MainUI {
public:
    // The instance, and whether it exists (without making it).
    static MainUI* i();
    static bool isCreated();
    // Whether the interface takes input, and whether the view pans.
    void enableMainUI(bool on);
    void enablePanning(bool on);
    // The interface's part of a drawn frame before the objects are drawn (MainUI_frame.cpp).
    void renderTimeUpdate(float dt);
    // Whether waypoints are drawn.
    bool isWaypointVisible() const;
};
