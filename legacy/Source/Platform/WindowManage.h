// The legacy window manager: the game window's class, creation (windowed with a caption, no taller
// than the screen allows, or full screen with a real display-mode change and its fall-backs) and
// the game window procedure, which hands key and mouse messages to the system input while input is
// active, turns a close request into the application's should-close flag, clears the keys and
// re-enters full screen on activation and blocks the system commands that would disturb a game.
//
// The legacy program has no resize, modal alert, frame measure, refresh or focus query: the slots
// are the older set. Everything runs on the game thread.
#pragma once

#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

class WindowInterface {
public:
    // The interface, or null while it is not started.
    static WindowInterface* i() { return s_instance; }

    virtual bool registerInstance(const HINSTANCE& instance, const char* name) = 0;
    virtual bool unregisterInstance(HINSTANCE& instance, const char* name) = 0;
    // Creates and shows the game window with a client area of width x height; full screen switches
    // the display. `name` is not used.
    virtual bool createWindow(HWND& window, const HINSTANCE& instance, const char* title, const char* name, int width,
                              int height, int depth, bool fullscreen) = 0;
    virtual bool attachWindow(const HWND& window, LONG_PTR* previous) = 0;
    virtual void restoreWindow(const HWND& window, LONG_PTR procedure) = 0;
    virtual bool showWindow(const HWND& window, bool show) = 0;
    virtual bool deleteWindow(const HWND& window, const HINSTANCE& instance) = 0;
    virtual bool showMouse(bool show) = 0;
    virtual void getWindowPos(int& x, int& y) = 0;
    virtual int getWindowWidth() = 0;
    virtual int getWindowHeight() = 0;
    virtual int getWindowDepth() = 0;
    virtual float getWindowAspect() = 0;
    virtual int getWidth() { return getWindowWidth(); }
    virtual int getHeight() { return getWindowHeight(); }
    virtual int getDepth() { return getWindowDepth(); }
    virtual float getAspect() { return getWindowAspect(); }
    virtual HWND getOSWindowHandle() = 0;
    virtual ~WindowInterface() = default;
    virtual bool getFullscreen() = 0;

protected:
    static WindowInterface* s_instance;
    // Nothing draws over the legacy game; the shared cursor display reads it.
    static bool s_overlayActive;
};

class WindowManageImpl : public WindowInterface {
public:
    // Creates the interface and registers it as "WindowManage"; true.
    static bool startup();
    static bool shutdown();
    static WindowManageImpl* i() { return s_impl; }

    // The game window's message handler.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool registerInstance(const HINSTANCE& instance, const char* name) override;
    bool unregisterInstance(HINSTANCE& instance, const char* name) override;
    bool createWindow(HWND& window, const HINSTANCE& instance, const char* title, const char* name, int width,
                      int height, int depth, bool fullscreen) override;
    bool attachWindow(const HWND& window, LONG_PTR* previous) override;
    void restoreWindow(const HWND& window, LONG_PTR procedure) override;
    bool showWindow(const HWND& window, bool show) override;
    bool deleteWindow(const HWND& window, const HINSTANCE& instance) override;
    bool showMouse(bool show) override;
    void getWindowPos(int& x, int& y) override
    {
        x = m_x;
        y = m_y;
    }
    int getWindowWidth() override { return m_width; }
    int getWindowHeight() override { return m_height; }
    int getWindowDepth() override { return m_depth; }
    float getWindowAspect() override { return m_height > 0 ? float(m_width) / float(m_height) : 1.0f; }
    HWND getOSWindowHandle() override { return m_window; }
    bool getFullscreen() override { return m_fullscreen; }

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

private:
    static WindowManageImpl* s_impl;

    HWND m_window = nullptr;
    bool m_fullscreen = false;
    const char* m_instanceName = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    LONG_PTR m_previousProc = 0;
    int m_requestedWidth = 0;
    int m_requestedHeight = 0;
    int m_requestedDepth = 0;
};
