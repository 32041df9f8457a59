// Pictures the interface's device tests write into their data folder: 32-bit TGA files (rows
// bottom-up) of a nine-slice panel, an arrow pointer and a tip box.
#pragma once

#include <string>

#include "Source/UserInterface/UITypes.h"

namespace UIArtKit {

// A w x h TGA of pixel(x, y), y from the top.
template <class Pixel>
std::string Tga(int w, int h, Pixel pixel)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(w & 0xFF), bytes[13] = static_cast<char>(w >> 8);
    bytes[14] = static_cast<char>(h & 0xFF), bytes[15] = static_cast<char>(h >> 8);
    bytes[16] = 32, bytes[17] = 8;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const Color_4b c = pixel(x, y);
            bytes += static_cast<char>(c.b), bytes += static_cast<char>(c.g);
            bytes += static_cast<char>(c.r), bytes += static_cast<char>(c.a);
        }
    return bytes;
}

// 32 x 32: corners and edges 8 pixels wide in a light rim with a red top-left mark, a dark middle.
inline Color_4b Panel(int x, int y)
{
    if (x < 4 && y < 4)
        return Color_4b{255, 40, 40, 255};
    if (x < 8 || y < 8 || x > 23 || y > 23)
        return Color_4b{210, 220, 240, 255};
    return Color_4b{30, 50, 90, 255};
}

// 32 x 32: an outlined arrow with its tip at the top-left.
inline Color_4b Arrow(int x, int y)
{
    if (y <= 20 && static_cast<float>(x) <= static_cast<float>(y) * 0.6f)
        return x <= 1 || static_cast<float>(x) >= static_cast<float>(y) * 0.6f - 1.5f || y >= 19
                   ? Color_4b{0, 0, 0, 255}
                   : Color_4b{250, 250, 250, 255};
    return Color_4b{0, 0, 0, 0};
}

// 16 x 16: a 4-pixel rim around a dark middle.
inline Color_4b TipBox(int x, int y)
{
    if (x < 4 || y < 4 || x > 11 || y > 11)
        return Color_4b{230, 220, 150, 255};
    return Color_4b{20, 24, 30, 255};
}

}  // namespace UIArtKit
