// The legacy element's decorative line ("Line" entries of a screen file: "p1", "p2", "lineWidth",
// "color", "above"), drawn after the element's children; and the alignment names read for texts,
// graphics and placement. The reading is the shared Line.cpp's.
#pragma once

#include "Source/UserInterface/UITypes.h"

class LuaConfig;

namespace UI {

class Line {
public:
    Line() = default;
    explicit Line(LuaConfig& config);

    // Each key present in the open table replaces its field.
    void Load(LuaConfig& config);
    // The five values: start, end, colour, width, and the flag (widening direction: set, to the
    // right and upwards; clear, to the left and downwards).
    void Get(Vector_2i& from, Vector_2i& to, Color_4b& colour, long& lineWidth, bool& flag) const
    {
        from = p1, to = p2, colour = this->colour, lineWidth = width, flag = above;
    }

    Vector_2i p1, p2;
    int32_t width = 0;
    Color_4b colour;
    bool above = true;
};

// 0 left, 1 centre, 2 right ("Left", "Center" or "Middle", "Right"); anything else is 0.
int GetHAlignFromString(const char* name);
// 0 top, 1 centre, 2 bottom ("Top", "Center" or "Middle", "Bottom"); anything else is 0.
int GetVAlignFromString(const char* name);

}  // namespace UI
