/*
 * Opens its own connection to the X server and turns each input call into one XTest event,
 * followed at once by a synchronous flush. The constructor either keeps a usable connection or
 * leaves the display null with the reason in m_why. Without a connection the input calls do
 * nothing and the position query answers false.
 */
#include "tests/Support/XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace QvTest {

namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

XPointer::XPointer()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        m_why = "no X display";
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        m_why = "the X server has no test extension";
        XCloseDisplay(display);
        return;
    }
    // Stored only after both checks pass, so a non-null m_display also means the test extension is
    // there.
    m_display = display;
}

XPointer::~XPointer()
{
    if (m_display != nullptr)
        XCloseDisplay(AsDisplay(m_display));
}

// Does not check for null itself; callers return earlier when there is no display.
void XPointer::Flush()
{
    // Synchronous: the server has the event before the call returns.
    XSync(AsDisplay(m_display), False);
}

void XPointer::MoveTo(int x, int y)
{
    if (m_display == nullptr)
        return;
    // Screen -1 means the screen the pointer is on now.
    XTestFakeMotionEvent(AsDisplay(m_display), -1, x, y, CurrentTime);
    Flush();
}

void XPointer::MoveBy(int dx, int dy)
{
    if (m_display == nullptr)
        return;
    XTestFakeRelativeMotionEvent(AsDisplay(m_display), dx, dy, CurrentTime);
    Flush();
}

void XPointer::Press(int button)
{
    if (m_display == nullptr)
        return;
    XTestFakeButtonEvent(AsDisplay(m_display), static_cast<unsigned>(button), True, CurrentTime);
    Flush();
}

void XPointer::Release(int button)
{
    if (m_display == nullptr)
        return;
    XTestFakeButtonEvent(AsDisplay(m_display), static_cast<unsigned>(button), False, CurrentTime);
    Flush();
}

namespace {

void FakeKey(Display* display, const char* name, bool down)
{
    const KeySym symbol = XStringToKeysym(name);
    // An unknown name, or a symbol on no key, gives code 0 and nothing is sent. Only the key
    // itself is pressed, no modifier: "A" and "a" usually share one key, so a capital needs
    // "Shift_L" held first.
    const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
    if (code != 0)
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
}

}  // namespace

void XPointer::PressKey(const char* name)
{
    if (m_display == nullptr)
        return;
    FakeKey(AsDisplay(m_display), name, true);
    Flush();
}

void XPointer::ReleaseKey(const char* name)
{
    if (m_display == nullptr)
        return;
    FakeKey(AsDisplay(m_display), name, false);
    Flush();
}

bool XPointer::Where(int& x, int& y)
{
    if (m_display == nullptr)
        return false;
    Display* display = AsDisplay(m_display);
    Window root = 0, child = 0;
    int winX = 0, winY = 0;
    unsigned mask = 0;
    // Also false when the pointer is on a screen other than the default one.
    return XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &winX, &winY, &mask) != 0;
}

}  // namespace QvTest
