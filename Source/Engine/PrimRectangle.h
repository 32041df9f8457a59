// A rectangle of the interface in screen units: x, y, width, height.
#pragma once

struct PrimRectangle {
    float x;
    float y;
    float width;
    float height;
};
