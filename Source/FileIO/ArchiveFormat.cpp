#include "Source/FileIO/ArchiveFormat.h"

#include <array>

namespace ArchiveFormat {

const char kTOCSalt[37] = "7C1E5B93-A04D-4E62-8F3B-D29A61C0E57F";

namespace {

// The table of the reflected CRC-32C polynomial (0x82F63B78): a well-spread byte permutation.
constexpr std::array<uint32_t, 256> MakeKeyTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t v = i;
        for (int bit = 0; bit < 8; ++bit)
            v = (v & 1) ? (v >> 1) ^ 0x82F63B78u : v >> 1;
        table[i] = v;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeKeyTable();

}  // namespace

const uint32_t kKeyTable[256] = {
#define Q(i) kTable[i], kTable[i + 1], kTable[i + 2], kTable[i + 3]
#define R(i) Q(i), Q(i + 4), Q(i + 8), Q(i + 12)
    R(0),   R(16),  R(32),  R(48),  R(64),  R(80),  R(96),  R(112),
    R(128), R(144), R(160), R(176), R(192), R(208), R(224), R(240),
#undef R
#undef Q
};

void DeriveKey(const uint8_t* material, uint32_t len, uint32_t blockStart, uint8_t* key)
{
    for (uint32_t i = 0; i < len; i += 4) {
        uint8_t word[4] = {0, 0, 0, 0};
        for (uint32_t b = 0; b < 4 && i + b < len; ++b)
            word[b] = material[i + b];
        uint32_t v = Read32(word);
        for (uint32_t j = 0; j < 4; ++j) {
            const uint32_t a = v + blockStart;
            const uint8_t bytes[4] = {uint8_t(a >> 24), uint8_t(a & 0xFF), uint8_t((a >> 8) & 0xFF),
                                      uint8_t((a >> 16) & 0xFF)};
            for (uint8_t byte : bytes)
                v = (v >> 8) ^ kKeyTable[(v ^ byte) & 0xFF];
            if (i + j < len)
                key[i + j] = static_cast<uint8_t>(v & 0xFF);
        }
    }
}

bool FindKeyBlock(FILE* file, uint32_t fileSize, KeyBlock& block)
{
    auto readAt = [file](uint64_t offset, void* out, size_t len) {
        return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, len, file) == len;
    };
    uint8_t word[4];
    if (fileSize <= 14 || !readAt(fileSize - 4, word, 4))
        return false;
    const uint32_t blockLen = Read32(word);
    if (blockLen == 0 || blockLen >= fileSize - 10)
        return false;
    const uint32_t blockStart = fileSize - blockLen;
    uint8_t lenBytes[2];
    if (!readAt(blockStart, word, 4) || Read32(word) != kKeyMagic || std::fread(lenBytes, 1, 2, file) != 2)
        return false;
    const uint32_t keyLen = Read16(lenBytes);
    if (keyLen < 1 || keyLen > kKeyMaxLength)
        return false;
    block.material.resize(keyLen);
    if (std::fread(block.material.data(), 1, keyLen, file) != keyLen)
        return false;
    block.start = blockStart;
    return true;
}

}  // namespace ArchiveFormat
