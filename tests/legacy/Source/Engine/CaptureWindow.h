// A game window of a size and nothing else, the window interface while it lives: for the
// captures, which size their pictures by the game window, in tests without one.
#pragma once

#include "Source/Platform/WindowManage.h"

// Stands in for the game window by registering itself in the interface's shared instance pointer,
// so code asking that pointer for the window gets this size. The constructor saves the previous
// instance and the destructor puts it back. Nested objects must therefore end in reverse order of
// creation, as scopes do. Requests that would touch a real window do nothing or return false.
class CaptureWindow : public WindowInterface {
public:
    CaptureWindow(int width, int height) : m_width(width), m_height(height), m_previous(s_instance)
    {
        s_instance = this;
    }
    // Writes the saved pointer back unconditionally. A copy would write it back a second time, so
    // copying is deleted.
    ~CaptureWindow() override { s_instance = m_previous; }
    CaptureWindow(const CaptureWindow&) = delete;
    CaptureWindow& operator=(const CaptureWindow&) = delete;
    bool registerInstance(const HINSTANCE&, const char*) override { return false; }
    bool unregisterInstance(HINSTANCE&, const char*) override { return false; }
    bool createWindow(HWND&, const HINSTANCE&, const char*, const char*, int, int, int, bool) override
    {
        return false;
    }
    bool attachWindow(const HWND&, LONG_PTR*) override { return false; }
    void restoreWindow(const HWND&, LONG_PTR) override {}
    bool showWindow(const HWND&, bool) override { return false; }
    bool deleteWindow(const HWND&, const HINSTANCE&) override { return false; }
    bool showMouse(bool) override { return false; }
    void getWindowPos(int& x, int& y) override { x = y = 0; }
    int getWindowWidth() override { return m_width; }
    int getWindowHeight() override { return m_height; }
    int getWindowDepth() override { return 32; }
    // Divides as floats: 800 by 600 gives 1.333, where integers would give 1.
    float getWindowAspect() override { return static_cast<float>(m_width) / static_cast<float>(m_height); }
    HWND getOSWindowHandle() override { return nullptr; }
    bool getFullscreen() override { return false; }

private:
    int m_width, m_height;
    WindowInterface* m_previous;
};
