// The window-management platform interface: the game window's class, creation and display mode
// (windowed or full screen with its fall-back chain), mouse visibility and the game window
// procedure, which hands messages to input, turns a close request into the application's
// should-close flag, re-enters full screen on activation and blocks the system commands that
// would disturb a game.
//
// Everything runs on the game thread. The interface owns no window until createWindow (or
// attachWindow) and deletes it in deleteWindow. The slots that differ between the editions (the
// creation's arguments, and what else the window can do) are in the edition's slot headers, which
// are read inside the two classes.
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
    // Takes a window made elsewhere as the game window, installing the game's window procedure;
    // the replaced procedure goes into *previous when given. False when one is attached already.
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

#include "Source/Platform/WindowManage_slots.h"

protected:
    static WindowInterface* s_instance;
    // Whether an overlay drawn over the game shows: the system cursor then stays visible.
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

#include "Source/Platform/WindowManage_implSlots.h"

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
