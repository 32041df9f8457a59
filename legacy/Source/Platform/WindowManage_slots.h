// The window interface's slots of the legacy edition, read inside class WindowInterface (public):
// the older set, with no resize, modal alert, frame measure, refresh or focus query, and a creation
// without a position. Nothing draws over the legacy game. Not a header of its own: no guard, no
// includes.

    // Creates and shows the game window with a client area of width x height; full screen switches
    // the display. `name` is not used.
    virtual bool createWindow(HWND& window, const HINSTANCE& instance, const char* title, const char* name, int width,
                              int height, int depth, bool fullscreen) = 0;
