// Comparison of MD5 digests by their 16 bytes, for maps and look-ups keyed by a digest.
#pragma once

#include <cstring>

#include "Source/Engine/MD5Hash.h"

inline int MD5Compare(const MD5Hash& a, const MD5Hash& b)
{
    unsigned char left[16];
    unsigned char right[16];
    a.GetValue(left);
    b.GetValue(right);
    return std::memcmp(left, right, sizeof left);
}

struct MD5Less {
    bool operator()(const MD5Hash& a, const MD5Hash& b) const { return MD5Compare(a, b) < 0; }
};
