// The layout of .big archives and the fixed values that the reader shares with the tool that
// writes them. All integers are little-endian and unaligned.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace ArchiveFormat {

constexpr char kMagic[8] = {'_', 'A', 'R', 'C', 'H', 'I', 'V', 'E'};
constexpr int32_t kVersion = 2;

// Header at offset 0.
constexpr uint32_t kHeaderSize = 180;
constexpr uint32_t kHeaderVersion = 8;
constexpr uint32_t kHeaderArchiveDigest = 12;
constexpr uint32_t kHeaderDisplayName = 28;  // 64 UTF-16 units
constexpr uint32_t kDisplayNameUnits = 64;
constexpr uint32_t kHeaderTOCDigest = 156;
constexpr uint32_t kHeaderTOCSize = 172;
constexpr uint32_t kHeaderDataStart = 176;

// Section header at the start of the table-of-contents block; its offsets count from the block.
constexpr uint32_t kSectionHeaderSize = 22;
constexpr uint32_t kSectionTOCOffset = 0;
constexpr uint32_t kSectionTOCCount = 4;
constexpr uint32_t kSectionFolderOffset = 6;
constexpr uint32_t kSectionFolderCount = 10;
constexpr uint32_t kSectionFileOffset = 12;
constexpr uint32_t kSectionFileCount = 16;
constexpr uint32_t kSectionNameOffset = 18;

// Table-of-contents entry.
constexpr uint32_t kTOCEntrySize = 138;
constexpr uint32_t kTOCAlias = 0;  // 64 bytes, terminated
constexpr uint32_t kTOCName = 64;  // 64 bytes, terminated
constexpr uint32_t kTOCTextSize = 64;
constexpr uint32_t kTOCFirstFolder = 128;
constexpr uint32_t kTOCEndFolder = 130;
constexpr uint32_t kTOCRootFolder = 136;

// Folder entry.
constexpr uint32_t kFolderEntrySize = 12;
constexpr uint32_t kFolderName = 0;
constexpr uint32_t kFolderFirstSub = 4;
constexpr uint32_t kFolderEndSub = 6;
constexpr uint32_t kFolderFirstFile = 8;
constexpr uint32_t kFolderEndFile = 10;

// File entry.
constexpr uint32_t kFileEntrySize = 17;
constexpr uint32_t kFileName = 0;
constexpr uint32_t kFileFlags = 4;  // storage kind in the high four bits
constexpr uint32_t kFileDataOffset = 5;
constexpr uint32_t kFileStoredSize = 9;
constexpr uint32_t kFileRealSize = 13;

// Storage kinds.
constexpr uint8_t kStored = 0;
constexpr uint8_t kStreamCompressed = 1;  // expanded while reading
constexpr uint8_t kWholeCompressed = 2;   // 2 to 15: expanded whole when opened

// Key block at the end of the file: magic, 16-bit key length, key material, ..., 32-bit length
// of the block counted to the end of the file.
constexpr uint32_t kKeyMagic = 0xDEADBE7A;
constexpr uint32_t kKeyMaxLength = 1024;

// The salt fed to the table-of-contents digest before the block (36 characters, no terminator).
extern const char kTOCSalt[37];
// The key-derivation table.
extern const uint32_t kKeyTable[256];

// Derives `len` key bytes from the key material of a block that starts at file offset
// `blockStart`. Material shorter than a whole word at its end counts as zeros past its end.
void DeriveKey(const uint8_t* material, uint32_t len, uint32_t blockStart, uint8_t* key);

// The key block a file of `fileSize` bytes ends with, as the reader finds it: the last four bytes
// give its length N (not 0, below the file size minus 10), the block at the file size minus N
// starts with the magic and a key length of 1 to 1024, and the key material is there to read.
struct KeyBlock {
    uint32_t start = 0;  // file offset of the block
    std::vector<uint8_t> material;
};
// False when the file ends in no key block (or cannot be read); the file position is then
// anywhere.
bool FindKeyBlock(FILE* file, uint32_t fileSize, KeyBlock& block);

inline uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void Write16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void Write32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

}  // namespace ArchiveFormat
