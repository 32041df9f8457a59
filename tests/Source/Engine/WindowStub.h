// A game window for tests that read its geometry only: every call that would make, move or show a
// window does nothing and fails; the geometry and focus are the deriving test's.
#pragma once

#include "Source/Platform/WindowManage.h"

class WindowStub : public WindowInterface {
public:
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
};
