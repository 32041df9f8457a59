// The window interface's slots of this edition, read inside class WindowInterface (public): the
// creation at a position, resizing, the modal error alert, the frame measure, the message refresh,
// the focus query and the overlay's report. Not a header of its own: no guard, no includes.

    // Creates and shows the game window at (x, y) with a client area of width x height; full screen
    // switches the display. The two texts are not used (the class and title are the game's).
    virtual bool createWindow(HWND& window, const HINSTANCE& instance, const char* className, const char* title,
                              int width, int height, int depth, LONG x, LONG y, bool fullscreen) = 0;
    virtual bool resizeWindow(int width, int height, LONG x, LONG y, int depth, bool fullscreen) = 0;
    // Shrinks the window and shows the error alert `name` modally (none in a headless run).
    virtual void alertModal(const char* name) = 0;
    // The frame around the client area in each mode: left, top, extra width, extra height.
    virtual void measureFrames(bool fullscreen, LONG& left, LONG& top, LONG& right, LONG& bottom) = 0;
    // Dispatches every pending message of the thread; false.
    virtual bool refreshWindow() = 0;
    virtual bool isFocused() = 0;

    // Whether an overlay drawn over the game shows (the Steam overlay): the system cursor then
    // stays visible. Told by whoever draws it, above the platform; false until then.
    static void setOverlayActive(bool active) { s_overlayActive = active; }
