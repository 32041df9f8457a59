// Helpers of the maths and collision tests: exact bit comparison and a portable random stream.
#pragma once

#include <bit>
#include <cstdint>

#include "Source/Mathlib/vector3.h"

namespace QvTest {

inline uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
inline float FromBits(uint32_t b) { return std::bit_cast<float>(b); }

// A small deterministic stream (64-bit LCG) whose floats are built from integers only, so every
// compiler and library gives the same sequence.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed * 2862933555777941757ull + 3037000493ull) {}

    uint32_t Next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_state >> 33);
    }
    // In [0, 1), a multiple of 2^-24.
    float Unit() { return static_cast<float>(Next() & 0xFFFFFFu) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    vector3 Vec(float lo, float hi) { return vector3(Range(lo, hi), Range(lo, hi), Range(lo, hi)); }

private:
    uint64_t m_state;
};

}  // namespace QvTest
