// A line primitive read from a description table ("p1", "p2" in reference pixels, "color"); kept
// and copied with its element, not drawn by the base drawing.
#pragma once

#include "Source/UserInterface/UITypes.h"

class LuaConfig;

namespace UI {

class Line {
public:
    Line() = default;
    explicit Line(LuaConfig& config);
    ~Line() = default;

    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    Color_4b colour;
};

}  // namespace UI
