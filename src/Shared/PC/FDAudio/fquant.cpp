#include "src/Shared/PC/FDAudio/fquant.h"

#include <cstring>

const uint16_t aCBBlock[kFqBands + 1] = {0,  1,  2,  3,  4,  5,  6,  7,  9,   11,  13,  15,  17, 20,
                                         23, 27, 31, 37, 43, 51, 62, 74, 89, 110, 139, 180, 256};
float aSDBlock[6] = {};

namespace {

// A field of `bits` bits (0 to 17) at bit position `at`: the little-endian 32-bit word at its byte,
// shifted and masked. Bytes are assembled one by one, so the packet needs no alignment.
uint32_t FqField(const uint8_t* packet, uint32_t at, uint32_t bits)
{
    const uint8_t* p = packet + (at >> 3);
    const uint32_t word = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                          (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return (word >> (at & 7)) & ((1u << bits) - 1u);
}

// One line section: steps of `nv` bits, each followed by a sign-magnitude value whose width the
// addressed line's width code gives. Returns the bit position after the section.
uint32_t FqSection(const uint8_t* packet, uint32_t at, uint32_t limit, uint32_t nv, const uint8_t* widths,
                   float* out, uint32_t coefficientLimit)
{
    if (at >= limit)
        return at;
    uint32_t index = 0;
    for (int entry = 1; entry <= kFqLines; ++entry) {
        const uint32_t step = FqField(packet, at, nv);
        at += nv;
        // No field starts at or beyond the limit, a value after its step included.
        if ((entry > 1 && step == 0) || at >= limit)
            break;
        index = (index + step) & 255u;
        const uint32_t w = widths[index];
        const uint32_t value = FqField(packet, at, w + 2);
        at += w + 2;
        const uint32_t top = 1u << (w + 1);
        const uint32_t magnitude = value & (top - 1u);
        if (magnitude != 0 && index < coefficientLimit && w <= 5) {
            const float v = static_cast<float>(magnitude) * aSDBlock[w];
            out[index] = (value & top) != 0 ? -v : v;
        }
        if (at >= limit)
            break;
    }
    return at;
}

}  // namespace

int fqInitDequant()
{
    for (int w = 0; w < 6; ++w) {
        float power = 1.0f;
        for (int i = 0; i <= w; ++i)
            power *= 10.0f;
        const float inverse = 1.0f / static_cast<float>((1 << (w + 1)) - 1);
        aSDBlock[w] = power * inverse;
    }
    return 0;
}

int fqDequantBlock(const uint8_t* packet, float* a, float* b, uint8_t* widths, int byteLimit, int packetBits,
                   int coefficientLimit)
{
    std::memset(a, 0, sizeof(float) * kFqLines);
    std::memset(b, 0, sizeof(float) * kFqLines);
    if (packet == nullptr || packetBits <= 0 || byteLimit <= 0)
        return 0;
    const uint32_t limit = static_cast<uint32_t>(8 * byteLimit < packetBits ? 8 * byteLimit : packetBits);
    const uint32_t header = FqField(packet, 0, 11);
    if ((header & 1u) != 0)
        std::memset(widths, 0, kFqLines);
    const bool repeat = (header & 2u) != 0;
    const uint32_t nb = (header >> 2) & 7u;
    const uint32_t nw = (header >> 5) & 3u;
    const uint32_t nv = (header >> 7) & 15u;
    uint32_t at = 11;
    if (nb != 0 && nw != 0 && limit >= 12) {
        uint32_t band = 0;
        for (int entry = 0; entry < kFqBands; ++entry) {
            const uint32_t step = FqField(packet, at, nb);
            at += nb;
            if ((entry > 0 && step == 0) || at >= limit)
                break;
            band = band + step > kFqBands - 1 ? kFqBands - 1 : band + step;
            const uint8_t code = static_cast<uint8_t>(FqField(packet, at, nw));
            at += nw;
            std::memset(widths + aCBBlock[band], code, aCBBlock[band + 1] - aCBBlock[band]);
            if (at >= limit)
                break;
        }
    }
    if (coefficientLimit <= 0 || nv == 0)
        return 0;
    const auto lines = static_cast<uint32_t>(coefficientLimit);
    at = FqSection(packet, at, limit, nv, widths, a, lines);
    if (repeat) {
        std::memcpy(b, a, sizeof(float) * kFqLines);
        return 0;
    }
    FqSection(packet, at, limit, nv, widths, b, lines);
    return 0;
}
