// libFuzzer target: the pool unpacker over any stream. The input is a 32-bit little-endian unpacked
// size (up to 1 MB) and the stored bytes; both sit in buffers of exactly their length, so that a
// read or a write outside them is caught. What unpacks must come back the same through the
// project's packer and the unpacker again.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Source/Render/Objects/Crunch.h"
#include "tests/Fuzz/FuzzCheck.h"
#include "tools/pmxtool/PMXWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const uint32_t unpacked =
        (uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24)) %
        (1u << 20);
    const size_t stored = size - 4;
    std::unique_ptr<uint8_t[]> source(new uint8_t[stored == 0 ? 1 : stored]);
    if (stored != 0)
        std::memcpy(source.get(), data + 4, stored);
    std::unique_ptr<uint8_t[]> out(new uint8_t[unpacked == 0 ? 1 : unpacked]);
    if (!Crunch_Bite::chew(stored != 0 ? source.get() : nullptr, static_cast<unsigned>(stored), out.get(), unpacked))
        return 0;
    const std::vector<uint8_t> original(out.get(), out.get() + unpacked);
    const std::vector<uint8_t> packed = PMXWrite::PackStream(original);
    std::unique_ptr<uint8_t[]> again(new uint8_t[unpacked == 0 ? 1 : unpacked]);
    FuzzCheck(Crunch_Bite::chew(packed.data(), static_cast<unsigned>(packed.size()), again.get(), unpacked),
              "the packer's stream unpacks");
    // An empty vector's data may be null, which memcmp must not be given even for 0 bytes.
    FuzzCheck(unpacked == 0 || std::memcmp(again.get(), original.data(), unpacked) == 0,
              "the packer's stream gives the bytes back");
    return 0;
}
