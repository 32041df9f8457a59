// Value types of the rendering core's interface: pixel rectangles and named shader values.
#pragma once

#include <cstdint>

// A rectangle of the device in pixels (x, y from the bottom left).
struct displayRect {
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
};

inline bool operator==(const displayRect& a, const displayRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const displayRect& a, const displayRect& b) { return !(a == b); }

enum dataType : int32_t {
    DT_Int = 0,
    DT_Float = 1,
    DT_Texture = 2,
};

// One shader value: its name's case-sensitive identifier, its bytes and a revision that changes
// whenever the bytes do (-1 when made; a bump adds 1 and skips 0).
struct namedData {
    uint32_t identifier = 0;
    int32_t size = 0;
    dataType type = DT_Float;
    void* data = nullptr;
    int32_t index = 0;
    int32_t revision = -1;
};

// Adds 1 and skips 0: how every revision counter of the renderer moves.
inline int32_t HELP_BumpRevision(int32_t revision)
{
    ++revision;
    return revision == 0 ? 1 : revision;
}
