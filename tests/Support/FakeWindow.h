// A game window for tests that only read its geometry and focus: it installs itself as the window
// interface while it lives (restoring the one before) and refuses everything that would make or
// change a real window.
#pragma once

#include "Source/Platform/WindowManage.h"

namespace QvTest {

class FakeWindow : public WindowInterface {
public:
    explicit FakeWindow(int w = 640, int h = 480) : width(w), height(h), m_previous(s_instance) { s_instance = this; }
    ~FakeWindow() override { s_instance = m_previous; }
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

    bool registerInstance(const HINSTANCE&, const char*) override { return false; }
    bool unregisterInstance(HINSTANCE&, const char*) override { return false; }
    bool createWindow(HWND&, const HINSTANCE&, const char*, const char*, int, int, int, LONG, LONG, bool) override
    {
        return false;
    }
    bool resizeWindow(int, int, LONG, LONG, int, bool) override { return false; }
    void alertModal(const char*) override {}
    void measureFrames(bool, LONG&, LONG&, LONG&, LONG&) override {}
    bool attachWindow(const HWND&, LONG_PTR*) override { return false; }
    void restoreWindow(const HWND&, LONG_PTR) override {}
    bool showWindow(const HWND&, bool) override { return false; }
    bool refreshWindow() override { return false; }
    bool deleteWindow(const HWND&, const HINSTANCE&) override { return false; }
    bool showMouse(bool) override { return false; }
    bool isFocused() override { return focused; }
    void getWindowPos(int& outX, int& outY) override
    {
        outX = x;
        outY = y;
    }
    int getWindowWidth() override { return width; }
    int getWindowHeight() override { return height; }
    int getWindowDepth() override { return 32; }
    float getWindowAspect() override { return float(width) / float(height); }
    HWND getOSWindowHandle() override { return nullptr; }
    bool getFullscreen() override { return false; }

    int width;
    int height;
    bool focused = true;
    int x = 0;
    int y = 0;

private:
    WindowInterface* m_previous;
};

}  // namespace QvTest
