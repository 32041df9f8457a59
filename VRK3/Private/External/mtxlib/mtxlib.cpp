#include "VRK3/Private/External/mtxlib/mtxlib.h"

#include <cmath>

matrix44 RotateRadMatrix44(char axis, float radians)
{
    matrix44 r{};
    for (int i = 0; i < 4; ++i)
        r.at(i, i) = 1.0f;
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    switch (axis) {
    case 'x':
    case 'X':
        r.at(1, 1) = c;
        r.at(1, 2) = -s;
        r.at(2, 1) = s;
        r.at(2, 2) = c;
        break;
    case 'y':
    case 'Y':
        r.at(0, 0) = c;
        r.at(0, 2) = s;
        r.at(2, 0) = -s;
        r.at(2, 2) = c;
        break;
    case 'z':
    case 'Z':
        r.at(0, 0) = c;
        r.at(0, 1) = -s;
        r.at(1, 0) = s;
        r.at(1, 1) = c;
        break;
    default:
        break;
    }
    return r;
}
