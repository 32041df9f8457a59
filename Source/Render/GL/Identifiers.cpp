/*
 * Computes CRC-32 identifiers from a table built at compile time; the string form measures its
 * text and hands it to the byte form.
 */
#include "Source/Render/GL/Identifiers.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Eight steps, one per bit, so the main loop can take a whole byte per look-up.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t GFX_identGenData(const unsigned char* data, int length, bool foldCase)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i) {
        unsigned char byte = data[i];
        // With folding, "Tint" and "tint" give the same identifier.
        if (foldCase && byte >= 'A' && byte <= 'Z')
            byte = static_cast<unsigned char>(byte - 'A' + 'a');
        crc = (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF];
    }
    return crc;
}

uint32_t GFX_identGenStr(const char* text, bool foldCase)
{
    return GFX_identGenData(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)), foldCase);
}
