// How far a squadron sent to a group stops from its ship: the inverse length of the way there,
// taken with the bit-level estimate every peer computes alike. Both editions' group actions use it.
#pragma once

#include <cstdint>
#include <cstring>

namespace TeamActionsApproach {

// The fast inverse square root of the squared length, refined twice.
inline float InverseLength(float lengthSquared)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &lengthSquared, sizeof bits);
    bits = 0x5f3759dfu - (bits >> 1);
    float y = 0.0f;
    std::memcpy(&y, &bits, sizeof y);
    y = y * (1.5f - 0.5f * lengthSquared * y * y);
    y = y * (1.5f - 0.5f * lengthSquared * y * y);
    return y;
}

}  // namespace TeamActionsApproach
