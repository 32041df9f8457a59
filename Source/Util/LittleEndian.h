// Fixed-width integers as little-endian byte images in unaligned buffers. Wire and file formats
// are written through these, field by field, so that no record layout or host byte order reaches
// the bytes.
#pragma once

#include <cstdint>
#include <cstring>

namespace LittleEndian {

inline uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline uint64_t get64(const uint8_t* p) { return static_cast<uint64_t>(get32(p)) | static_cast<uint64_t>(get32(p + 4)) << 32; }

inline void put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void put64(uint8_t* p, uint64_t v)
{
    put32(p, static_cast<uint32_t>(v));
    put32(p + 4, static_cast<uint32_t>(v >> 32));
}

// IEEE single precision through its bit pattern (every payload kept).
inline float getFloat(const uint8_t* p)
{
    const uint32_t bits = get32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void putFloat(uint8_t* p, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put32(p, bits);
}

}  // namespace LittleEndian
