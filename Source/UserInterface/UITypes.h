// The small value types of the interface toolkit: pixel points, rectangles and colours, the event
// numbers and the event record an element receives, and the screen transition kinds.
#pragma once

#include <cstdint>

struct Vector_2i {
    int32_t x = 0, y = 0;
    friend bool operator==(const Vector_2i& a, const Vector_2i& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Vector_2i& a, const Vector_2i& b) { return !(a == b); }
};

// A pixel rectangle, origin at the top-left of the window.
struct Rect_i {
    int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect_i& a, const Rect_i& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Rect_i& a, const Rect_i& b) { return !(a == b); }
};

struct Color_4b {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color_4b& p, const Color_4b& q)
    {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
    friend bool operator!=(const Color_4b& p, const Color_4b& q) { return !(p == q); }
};

namespace UI {

enum EventType : int32_t {
    EV_MouseMoved = 0,
    EV_MouseReleased = 1,
    EV_MousePressed = 2,
    EV_MouseReleasedSecond = 3,
    EV_MousePressedSecond = 4,
    EV_MouseClicked = 5,
    EV_MouseDoubleClicked = 6,
    EV_MouseClickedSecond = 7,
    EV_MouseEnter = 8,
    EV_MouseExit = 9,
    EV_WheelDown = 10,
    EV_WheelUp = 11,
    EV_KeyPressed = 12,
    EV_KeyReleased = 13,
    EV_KeyRepeat = 14,
    EV_Update = 15,
    EV_FocusGained = 16,
    EV_FocusLost = 17,
    EV_NavSelect = 18,
    EV_NavDeselect = 19,
    EV_NavAccept = 20,
    EV_NavCancel = 21,
};

// Button bits of an event.
enum : uint32_t {
    MB_LeftDown = 1,
    MB_RightDown = 2,
    MB_MiddleDown = 4,
    MB_LeftUp = 8,
    MB_RightUp = 16,
    MB_MiddleUp = 32,
};

// Modifier values of an event.
enum : uint32_t { KM_None = 0, KM_Shift = 16, KM_Ctrl = 17, KM_Alt = 18, KM_CtrlAlt = 19 };

struct MouseButton {
    uint32_t buttons = 0;
    int32_t wheelKey = 0;
};

struct KeyModifier {
    uint32_t modifier = 0;
};

// What an element receives with an event.
struct EventInfo {
    int32_t x = 0, y = 0;
    uint32_t buttons = 0;
    int32_t wheelKey = 0;
    uint32_t modifier = 0;
    uint32_t key = 0;
    uint32_t elapsed = 0;
};

enum ScreenTransitionType : int32_t { ST_Add = 0, ST_Replace = 1 };

enum UNavSelectionDirection : int32_t {
    NAV_Next = 0,
    NAV_Previous = 1,
    NAV_Up = 2,
    NAV_Right = 3,
    NAV_Down = 4,
    NAV_Left = 5,
};

struct Size {
    int32_t width = 0, height = 0;
};

}  // namespace UI
