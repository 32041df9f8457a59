// The legacy window manager's members, read inside class WindowManageImpl (public): the creation
// (windowed with a caption, no taller than the screen allows, or full screen with a real display
// mode change and its fall-backs) and the display mode change a test can watch. Its window
// procedure hands key and mouse messages to the system input while input is active and clears the
// keys on activation. Not a header of its own: no guard, no includes.

    bool createWindow(HWND& window, const HINSTANCE& instance, const char* title, const char* name, int width,
                      int height, int depth, bool fullscreen) override;

    // Switches the display to the requested mode: a listed mode of that size and depth (and
    // "refresh" frequency, when given), then the fall-backs; a failure warns and leaves the display
    // as it was. Nothing while the display is switched already.
    void goFullscreen(int width, int height, int depth);
    // Restores the default display mode when goFullscreen switched it (the window is not used).
    void unFullscreen(HWND window = nullptr);

    // Whether the display mode is switched now.
    static bool isDisplaySwitched();
    // How the display mode is changed: ChangeDisplaySettingsA, unless a test watches the calls.
    typedef LONG (*ChangeDisplayFunction)(DEVMODEA* mode, DWORD flags);
    static ChangeDisplayFunction s_changeDisplay;
    // Shows a localised error text by its id: the localisation stands beside the platform, and the
    // application installs its error box here (null: the error is traced only).
    static bool (*s_errorBox)(uint32_t id);
