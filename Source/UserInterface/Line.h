// Two small pieces of the screen description language: the record of a "Line" entry ("p1", "p2",
// "lineWidth", "color", "above"), kept and copied with its element but not drawn by the base
// drawing; and the alignment names read for texts, graphics and layout.
#pragma once

#include "Source/UserInterface/UITypes.h"

class LuaConfig;

namespace UI {

class Line {
public:
    Line() = default;
    explicit Line(LuaConfig& config);
    ~Line() = default;

    // Each key present in the open table replaces its field.
    void Load(LuaConfig& config);

    Vector_2i p1;
    Vector_2i p2;
    int32_t width = 0;
    Color_4b colour;  // transparent unless given
    bool above = true;
};

// 0 left, 1 centre, 2 right: "Left", "Center" or "Middle", "Right", compared case-sensitively;
// anything else (or none) is 0.
int GetHAlignFromString(const char* name);
// 0 top, 1 centre, 2 bottom: "Top", "Center" or "Middle", "Bottom"; anything else is 0.
int GetVAlignFromString(const char* name);

}  // namespace UI
