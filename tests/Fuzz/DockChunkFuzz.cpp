// libFuzzer target: the DOCK chunk reader of a carrier's mesh file over any payload. A second chunk
// after it must still be read whole: the reader never goes beyond its chunk.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Source/Engine/ShipHoldStatic.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

// Most significant byte first, whatever the host's order: 0x01020304 is appended as 01 02 03 04.
void PutBE(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Takes the four payload bytes as they lie, without swapping them, into the uint32_t that the
// handler's registration passes as out.
int ReadNext(IFF*, IFFChunk* chunk, void* out, void*)
{
    chunk->read(out, 1, 4);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        dbSilentErrors(true);
        return true;
    }();
    (void)quiet;
    // The cap of 1 MiB also keeps the casts of the sizes to 32 bits below lossless.
    if (size > (1u << 20))
        return 0;
    std::vector<uint8_t> file;
    PutBE(file, IFF_ID("DOCK"));
    PutBE(file, static_cast<uint32_t>(size));
    file.insert(file.end(), data, data + size);
    // The marker chunk starts right behind the input, with no padding even when size is odd.
    PutBE(file, IFF_ID("NEXT"));
    PutBE(file, 4);
    PutBE(file, 0x01020304u);
    RamStream stream;
    stream.Attach(file.data(), static_cast<uint32_t>(file.size()), false, SM_Read);
    stream.SetStreamName("fuzz.pmx");
    ShipHoldStatic hold;
    ShipHoldLoadContext context;
    context.hold = &hold;
    uint32_t next = 0;
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(IFF_ID("DOCK"), IFF_CHUNK, ShipHoldStatic::handle_DockingChunk, &context, nullptr, 0);
    iff.addHandler(IFF_ID("NEXT"), IFF_CHUNK, ReadNext, &next, nullptr, 0);
    iff.parse();
    // The bytes 01 02 03 04 read raw on a little-endian machine give 0x04030201; next stays 0 if
    // parsing never reaches the marker, so that aborts too.
    if (next != 0x04030201u)
        std::abort();
    return 0;
}
