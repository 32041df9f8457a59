// Inside class MainUI (both editions' facades): the main game region's mouse events, forwarded to
// the engine (MainUI_mouse.cpp); resetKeys forgets every held button (the application lost the
// focus).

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
