// The kit's running hash of state bits (64-bit FNV-1a), which the digests feed field by field in a
// fixed order: the bits of a float as they are, so that any change of a value shows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Source/Mathlib/vector3.h"

namespace SimKit {

class Fnv {
public:
    void add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_hash ^= bytes[i];
            m_hash *= 1099511628211ull;
        }
    }
    void u32(uint32_t value) { add(&value, 4); }
    void f32(float value) { add(&value, 4); }
    void v3(const vector3& v)
    {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

}  // namespace SimKit
