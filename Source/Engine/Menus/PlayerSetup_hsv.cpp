// The colour editor's integer conversions between red, green and blue bytes and its HSV space,
// which both editions' player setup screens use.
#include "Source/Engine/Menus/PlayerSetupHSV.h"

#include <algorithm>

namespace UI {

HSV ConvertRGB2HSV(int r, int g, int b)
{
    HSV out;
    const int v = std::max({r, g, b});
    if (v <= 0)
        return out;
    out.v = v;
    r = r * 255 / v;
    g = g * 255 / v;
    b = b * 255 / v;
    const int m = std::min({r, g, b});
    out.s = 255 - m;
    if (m == 255)
        return out;
    r = (r - m) * 255 / out.s;
    g = (g - m) * 255 / out.s;
    b = (b - m) * 255 / out.s;
    if (r == 255)
        out.h = b != 0 ? 1535 - b : g;
    else if (g == 255)
        out.h = r != 0 ? 511 - r : 512 + b;
    else
        out.h = r != 0 ? 1024 + r : 1023 - g;
    return out;
}

RGB ConvertHSV2RGB(int h, int s, int v)
{
    RGB c;
    if (h < 256)
        c = {255, h, 0};
    else if (h < 512)
        c = {511 - h, 255, 0};
    else if (h < 768)
        c = {0, 255, h - 512};
    else if (h < 1024)
        c = {0, 1023 - h, 255};
    else if (h < 1280)
        c = {h - 1024, 0, 255};
    else
        c = {255, 0, 1535 - h};
    const auto shade = [&](int x) {
        x += (255 - x) * (255 - s) / 255;
        return v * x / 255;
    };
    return {shade(c.r), shade(c.g), shade(c.b)};
}

}  // namespace UI
