// Inside class MainUI (both editions' facades): the main game region's mouse events, forwarded to
// the engine (MainUI_mouse.cpp); resetKeys forgets every held button (the application lost the
// focus); the cursor-hide count hides the cursor and suspends the mouse-over while above 0.

    void pressLeft();
    void doublePressLeft();
    void doubleReleaseLeft();
    void holdLeft();
    void releaseLeft();
    void pressRight();
    void holdRight();
    void releaseRight();
    void pressMiddle();
    void resetKeys();
    // The cursor-hide count: hide adds (true) or takes (false) one; show sets 0 (true) or 1.
    void hideCursor(bool hide);
    void showCursor(bool show);
    int getCursorHideCount() const;
