// The player setup screens' colour space: hue 0-1535 in six sectors of 256, saturation and value
// 0-255, with integer conversions to and from red, green and blue bytes.
#pragma once

namespace UI {

struct HSV {
    int h = 0;
    int s = 0;
    int v = 0;
};

struct RGB {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Integer conversions between RGB bytes and the editor's HSV space; every division truncates, so
// a round trip may lose a step (92, 141, 170 comes back as 92, 140, 170).
HSV ConvertRGB2HSV(int r, int g, int b);
RGB ConvertHSV2RGB(int h, int s, int v);

}  // namespace UI
