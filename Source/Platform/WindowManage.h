// The window-management platform interface. So far it holds the game window's geometry and focus
// as core input reads them; creating, sizing and showing the window arrive with the renderer's
// window set-up.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"

class WindowInterface {
public:
    // The interface, or null while it is not started.
    static WindowInterface* i() { return s_instance; }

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

protected:
    static WindowInterface* s_instance;
};

class WindowManageImpl : public WindowInterface {
public:
    // Creates the interface and registers it as "WindowManage"; true.
    static bool startup();
    static bool shutdown();
    static WindowManageImpl* i() { return s_impl; }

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

private:
    static WindowManageImpl* s_impl;
    HWND m_window = nullptr;
    bool m_fullscreen = false;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
};
