// The bits of a float, as the fixtures' lines print them.
#pragma once

#include <cstdint>
#include <cstring>

namespace SimKit {

inline uint32_t floatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace SimKit
