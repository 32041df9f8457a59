// The kit's saves in memory.
#include "tests/Support/Sim/SimKitSave.h"

#include <zlib.h>

#include <cstring>

namespace SimKit {

std::string bytesOf(SaveGameData& data)
{
    return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
}

std::string resealed(std::string bytes)
{
    // "[HEADER_Token]:" and the header's 84 bytes, its checksum in their last four.
    constexpr size_t kHeaderAt = 15;
    if (bytes.size() < kHeaderAt + SaveGameDataInfo::kSize)
        return bytes;
    std::string zeroed = bytes;
    std::memset(&zeroed[kHeaderAt], 0, SaveGameDataInfo::kSize);
    const auto crc = static_cast<uint32_t>(
        crc32(0uL, reinterpret_cast<const Bytef*>(zeroed.data()), static_cast<uInt>(zeroed.size())));
    for (size_t i = 0; i < 4; ++i)
        bytes[kHeaderAt + 80 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

}  // namespace SimKit
