// The window-management platform interface: the game window's creation, size, display mode
// (windowed or full screen with its fall-back chain), focus, mouse visibility and the modal error
// alert. Its window procedure keeps the geometry current, hands every message to core input,
// turns a close request into the application's should-close flag, re-enters full screen on
// activation and blocks the system commands that would disturb a game.
//
// Everything runs on the game thread; the porting layer carries the window-system work to the
// main thread. The interface owns no window until createWindow (or attachWindow) and deletes it in
// deleteWindow.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

class WindowInterface {
public:
    // The interface, or null while it is not started.
    static WindowInterface* i() { return s_instance; }

    // Registers the window class "qvNX" of the instance.
    virtual bool registerInstance(const HINSTANCE& instance, const char* name) = 0;
    virtual bool unregisterInstance(HINSTANCE& instance, const char* name) = 0;
    // Creates and shows the game window at (x, y) with a client area of width x height; full screen
    // switches the display. The two texts are not used (the class and title are the game's).
    virtual bool createWindow(HWND& window, const HINSTANCE& instance, const char* className, const char* title,
                              int width, int height, int depth, LONG x, LONG y, bool fullscreen) = 0;
    virtual bool resizeWindow(int width, int height, LONG x, LONG y, int depth, bool fullscreen) = 0;
    // Shrinks the window and shows the error alert `name` modally (none in a headless run).
    virtual void alertModal(const char* name) = 0;
    // The frame around the client area in each mode: left, top, extra width, extra height.
    virtual void measureFrames(bool fullscreen, LONG& left, LONG& top, LONG& right, LONG& bottom) = 0;
    // Takes a window made elsewhere as the game window, installing the game's window procedure;
    // the replaced procedure goes into *previous when given. False when one is attached already.
    virtual bool attachWindow(const HWND& window, LONG_PTR* previous) = 0;
    virtual void restoreWindow(const HWND& window, LONG_PTR procedure) = 0;
    virtual bool showWindow(const HWND& window, bool show) = 0;
    // Dispatches every pending message of the thread; false.
    virtual bool refreshWindow() = 0;
    virtual bool deleteWindow(const HWND& window, const HINSTANCE& instance) = 0;
    virtual bool showMouse(bool show) = 0;
    virtual bool isFocused() = 0;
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

    // Whether an overlay drawn over the game shows (the Steam overlay): the system cursor then
    // stays visible. Told by whoever draws it, above the platform; false until then.
    static void setOverlayActive(bool active) { s_overlayActive = active; }

protected:
    static WindowInterface* s_instance;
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
    bool createWindow(HWND& window, const HINSTANCE& instance, const char* className, const char* title, int width,
                      int height, int depth, LONG x, LONG y, bool fullscreen) override;
    bool resizeWindow(int width, int height, LONG x, LONG y, int depth, bool fullscreen) override;
    void alertModal(const char* name) override;
    void measureFrames(bool fullscreen, LONG& left, LONG& top, LONG& right, LONG& bottom) override;
    bool attachWindow(const HWND& window, LONG_PTR* previous) override;
    void restoreWindow(const HWND& window, LONG_PTR procedure) override;
    bool showWindow(const HWND& window, bool show) override;
    bool refreshWindow() override;
    bool deleteWindow(const HWND& window, const HINSTANCE& instance) override;
    bool showMouse(bool show) override;
    bool isFocused() override;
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
    static WindowManageImpl* s_impl;

    // The client rectangle's size and screen position after the window moved or changed size.
    void updateGeometry(HWND window);

    HWND m_window = nullptr;
    bool m_fullscreen = false;
    const char* m_instanceName = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    LONG_PTR m_previousProc = 0;
    LONG m_requestedX = 0;
    LONG m_requestedY = 0;
    int m_requestedWidth = 0;
    int m_requestedHeight = 0;
    int m_requestedDepth = 0;
};
