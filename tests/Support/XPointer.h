// The X server's own pointer, driven from outside the program under test through the server's
// test extension (XTest): what a person's mouse, a tablet or a remote desktop sends, not a warp or
// a message posted by the program. The X headers stay in XPointer.cpp (their macros None, Bool,
// Status would reach every file of a test program's unit).
#pragma once

#include <string>

namespace QvTest {

class XPointer {
public:
    // The display of $DISPLAY; Ready() is false (with Why() saying so) without one or without the
    // test extension.
    XPointer();
    ~XPointer();
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool Ready() const { return m_display != nullptr; }
    const std::string& Why() const { return m_why; }

    // To an absolute place of the screen, as a tablet or an absolute pointer reports it.
    void MoveTo(int x, int y);
    // By a step from where it is, as a mouse reports it.
    void MoveBy(int dx, int dy);
    // Button 1 left, 2 middle, 3 right.
    void Press(int button);
    void Release(int button);
    // A key of the keyboard beside the pointer, by its X key name ("m", "Escape").
    void PressKey(const char* name);
    void ReleaseKey(const char* name);
    // Where the server has the pointer now (screen coordinates).
    bool Where(int& x, int& y);

private:
    void Flush();

    void* m_display = nullptr;
    std::string m_why;
};

}  // namespace QvTest
