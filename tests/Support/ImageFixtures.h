// Image files and texture records written byte by byte, for tests that make their own fixtures
// (both editions' texture tests): little-endian values and chunk headers, TGA files, DDS files
// from the fields of their description, NTX files of HEAD and MIPS forms, and the texture
// records of mesh files' LMIP chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ImageFixtures {

// Little-endian values and big-endian chunk headers, appended one by one.
struct Bytes {
    std::vector<uint8_t> b;

    Bytes& u8(uint32_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Bytes& be32(uint32_t v) { return u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); }
    Bytes& text(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& bytes)
    {
        b.insert(b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& fill(size_t count, uint8_t value)
    {
        b.insert(b.end(), count, value);
        return *this;
    }
    // A 32-bit length, then the characters (the strings of a model file).
    Bytes& str(const std::string& s) { return u32(static_cast<uint32_t>(s.size())).text(s); }
    // "FORM", size, type and body.
    Bytes& form(const char* type, const std::vector<uint8_t>& body)
    {
        return text("FORM").be32(static_cast<uint32_t>(body.size() + 4)).text(type).raw(body);
    }
    Bytes& chunk(const char* id, const std::vector<uint8_t>& body)
    {
        return text(id).be32(static_cast<uint32_t>(body.size())).raw(body);
    }
    std::string str() const { return std::string(b.begin(), b.end()); }
};

// A TGA: the 18-byte header and the pixel bytes as given (file order: blue, green, red[, alpha]).
inline std::vector<uint8_t> Tga(int w, int h, int depth, const std::vector<uint8_t>& pixels, int type = 2,
                                const std::string& id = "")
{
    Bytes out;
    out.u8(static_cast<uint32_t>(id.size())).u8(0).u8(static_cast<uint32_t>(type)).u16(0).u16(0).u8(0);
    out.u16(0).u16(0).u16(static_cast<uint32_t>(w)).u16(static_cast<uint32_t>(h)).u8(static_cast<uint32_t>(depth)).u8(0);
    out.text(id).raw(pixels);
    return out.b;
}

// A 32-bit TGA of one colour (given red, green, blue, alpha).
inline std::vector<uint8_t> SolidTga(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), {b, g, r, a});
    return Tga(w, h, 32, pixels);
}

// The fields of a DDS header; the defaults describe a 32-bit texture without mips.
struct Dds {
    uint32_t size = 124;
    uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x8;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t pitchOrLinearSize = 16;
    uint32_t mipCount = 0;
    uint32_t pfSize = 32;
    uint32_t pfFlags = 0x40 | 0x1;
    std::string fourCC = "\0\0\0\0";
    uint32_t bits = 32;
    uint32_t red = 0xFF0000, green = 0xFF00, blue = 0xFF, alpha = 0xFF000000;
    uint32_t caps = 0x1000;
    uint32_t caps2 = 0;
    std::string magic = "DDS ";
    std::vector<uint8_t> data;

    Dds& dxt(const char* code)
    {
        pfFlags = 0x4;
        fourCC = code;
        bits = red = green = blue = alpha = 0;
        flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000;
        return *this;
    }
    Dds& mips(uint32_t count)
    {
        caps |= 0x400000 | 0x8;
        mipCount = count;
        return *this;
    }
    std::vector<uint8_t> bytes() const
    {
        Bytes out;
        out.text(magic).u32(size).u32(flags).u32(height).u32(width).u32(pitchOrLinearSize).u32(0).u32(mipCount);
        for (int i = 0; i < 11; ++i)
            out.u32(0);
        out.u32(pfSize).u32(pfFlags).text(fourCC.size() == 4 ? fourCC : std::string(4, '\0'));
        out.u32(bits).u32(red).u32(green).u32(blue).u32(alpha);
        out.u32(caps).u32(caps2).u32(0).u32(0).u32(0);
        out.raw(data);
        return out.b;
    }
};

// An NTX file: the HEAD form, then a MIPS form of MLVL forms (index, two unused words, size, data).
struct NtxLevel {
    uint32_t index;
    std::vector<uint8_t> data;
    uint32_t claimedSize = 0xFFFFFFFF;  // the data's size unless set
};
inline std::vector<uint8_t> Ntx(uint32_t w, uint32_t h, uint32_t format, uint32_t count,
                                const std::vector<NtxLevel>& levels, bool head = true, bool mips = true)
{
    Bytes out;
    if (head)
        out.form("HEAD", Bytes().u32(w).u32(h).u32(format).u32(count).b);
    if (mips) {
        Bytes body;
        for (const NtxLevel& level : levels) {
            const uint32_t size = level.claimedSize != 0xFFFFFFFF ? level.claimedSize : uint32_t(level.data.size());
            body.form("MLVL", Bytes().u32(level.index).u32(0).u32(0).u32(size).raw(level.data).b);
        }
        out.form("MIPS", body.b);
    }
    return out.b;
}

// An LMIP payload: the name, the format code, the level count, then each level's size (the
// first's as width and height after the count) and its pixel bytes.
struct LmipLevel {
    int w, h;
    std::vector<uint8_t> pixels;
};
inline std::vector<uint8_t> Lmip(const std::string& name, const char* code, const std::vector<LmipLevel>& levels,
                                 int count = -1)
{
    Bytes out;
    out.str(name).text(code).u32(static_cast<uint32_t>(count >= 0 ? count : int(levels.size())));
    for (size_t i = 0; i < levels.size(); ++i) {
        out.u32(static_cast<uint32_t>(levels[i].w)).u32(static_cast<uint32_t>(levels[i].h));
        out.raw(levels[i].pixels);
    }
    return out.b;
}

}  // namespace ImageFixtures
