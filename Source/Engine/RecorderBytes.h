// The recorder's byte helpers: the little-endian words of a recording's header and records, and
// the files a recording is written to.
#pragma once

#include <cstdint>
#include <memory>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"

namespace RecorderBytes {

constexpr uint32_t kLengthOffset = 4;
constexpr uint32_t kLocalOffset = 8;
constexpr uint32_t kFrameOffset = 12;
constexpr uint32_t kAlternativeFrameOffset = 16;
constexpr uint32_t kRecordHead = 8;

inline void RecPutU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t RecGetU32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

inline bool WriteU32At(ByteStream& stream, uint32_t offset, uint32_t value)
{
    uint8_t bytes[4];
    RecPutU32(bytes, value);
    return stream.SetPos(offset) && stream.Write(bytes, 4) == 4;
}

// Creates (or empties) the file, then opens it for reading and writing.
inline std::unique_ptr<ByteStream> CreateReadWrite(const char* path)
{
    delete FilePath::OpenStream(path, SM_Write);
    return std::unique_ptr<ByteStream>(FilePath::OpenStream(path, SM_ReadWrite));
}

// Copies the rest of `in` to `out` in blocks of 1,024 bytes and flushes; false when a block does
// not read or write whole.
inline bool CopyInBlocks(ByteStream& in, ByteStream& out)
{
    uint8_t block[1024];
    while (in.GetPos() < in.GetLen()) {
        const uint32_t read = in.Read(block, sizeof block);
        if (read == 0 || out.Write(block, read) != read)
            return false;
    }
    out.Flush();
    return true;
}

}  // namespace RecorderBytes
