// The window manager's members of this edition, read inside class WindowManageImpl (public): the
// overrides of the edition's slots, the display mode change and the geometry kept current. Not a
// header of its own: no guard, no includes.

    bool createWindow(HWND& window, const HINSTANCE& instance, const char* className, const char* title, int width,
                      int height, int depth, LONG x, LONG y, bool fullscreen) override;
    bool resizeWindow(int width, int height, LONG x, LONG y, int depth, bool fullscreen) override;
    void alertModal(const char* name) override;
    void measureFrames(bool fullscreen, LONG& left, LONG& top, LONG& right, LONG& bottom) override;
    bool refreshWindow() override;
    bool isFocused() override;

    // Switches the display to the requested mode, falling back step by step; a failure leaves a
    // borderless window of the requested size and warns.
    void goFullscreen(LONG x, LONG y, int width, int height, int depth);
    // Leaves a display mode change made by goFullscreen.
    void unFullscreen(HWND window);

    // True while a display mode change made here is in force.
    static bool isCurrentlyFullscreen;
    // The window class name and the window title.
    static const wchar_t* const kClassName;
    static const wchar_t* const kTitle;

private:
    // The client rectangle's size and screen position after the window moved or changed size.
    void updateGeometry(HWND window);

    // Where the window was asked to stand.
    LONG m_requestedX = 0;
    LONG m_requestedY = 0;
