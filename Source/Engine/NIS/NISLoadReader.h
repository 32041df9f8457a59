// What the motion file's chunk handlers share: the chunk's name for reports, a reader of one
// chunk's little-endian body, and the steps each handler takes (its body read whole, its refusal
// named by file and chunk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class IFF;
class IFFChunk;
struct NISLoadContext;

namespace nisload {

struct ChunkName {
    char text[5];
    explicit ChunkName(uint32_t id)
    {
        for (int i = 0; i < 4; ++i) {
            const char c = char((id >> (24 - 8 * i)) & 0xFF);
            text[i] = (c >= 32 && c < 127) ? c : '?';
        }
        text[4] = '\0';
    }
};

// Little-endian fields within one chunk body; every read past the end fails and sticks.
class BodyReader {
public:
    BodyReader(const uint8_t* data, size_t size) : m_p(data), m_left(size) {}

    bool ok() const { return m_ok; }
    size_t left() const { return m_left; }
    bool bytes(void* out, size_t n)
    {
        if (!m_ok || n > m_left) return m_ok = false;
        if (n) std::memcpy(out, m_p, n);
        m_p += n;
        m_left -= n;
        return true;
    }
    bool skip(size_t n)
    {
        if (!m_ok || n > m_left) return m_ok = false;
        m_p += n;
        m_left -= n;
        return true;
    }
    uint32_t u32()
    {
        uint8_t b[4] = {0, 0, 0, 0};
        bytes(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    int32_t i32() { return int32_t(u32()); }
    uint16_t u16()
    {
        uint8_t b[2] = {0, 0};
        bytes(b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
    int16_t i16() { return int16_t(u16()); }
    uint8_t u8()
    {
        uint8_t b = 0;
        bytes(&b, 1);
        return b;
    }
    float f32()
    {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    double f64()
    {
        const uint64_t lo = u32();
        const uint64_t hi = u32();
        const uint64_t bits = lo | hi << 32;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    float f64f() { return float(f64()); }
    std::string str()
    {
        const uint32_t n = u32();
        if (!m_ok || n > m_left) {
            m_ok = false;
            return std::string();
        }
        std::string s(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
        m_left -= n;
        // The file's strings carry no terminator; one inside the bytes ends the name.
        return std::string(s.c_str());
    }
    vector3 vec64() { const float x = f64f(), y = f64f(), z = f64f(); return vector3(x, y, z); }
    // Whether `count` records of at least `size` bytes each can still follow.
    bool fits(int64_t count, size_t size)
    {
        if (count <= 0) return true;
        if (!m_ok || uint64_t(count) > m_left / (size ? size : 1)) return m_ok = false;
        return true;
    }

private:
    const uint8_t* m_p;
    size_t m_left;
    bool m_ok = true;
};

NISLoadContext& contextOf(void* user);
// Refuses the load: one line naming the file and the chunk (1, to end the parse).
int refuse(NISLoadContext& context, uint32_t id, const char* why);
// The chunk's body, read whole when the file still holds it.
bool readBody(IFF* iff, IFFChunk* chunk, NISLoadContext& context, std::vector<uint8_t>& body);
// A chunk other than VERS before a known version.
bool versionKnown(NISLoadContext& context, uint32_t id);
// 0, or the refusal of a record that ran past the chunk's end.
int finish(NISLoadContext& context, uint32_t id, BodyReader& in);

}  // namespace nisload
