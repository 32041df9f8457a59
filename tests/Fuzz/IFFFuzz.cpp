// libFuzzer target: the chunked-file walker and the whole-file loader over any bytes.
#include <cstdint>
#include <memory>
#include <string>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Runs the same bytes through two readers: a parse driven by handlers, where AnyChunk reads chunks
// in a way their ids pick, and a whole-file load whose chunk list is then read as strings. Both
// streams attach to one heap copy of the input, which outlives them.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

int AnyChunk(IFF* iff, IFFChunk* chunk, void*, void*)
{
    if (chunk->type == IFF_FORM)
        return iff->parse();
    // What loaders read from payloads: strings, booleans and numbers.
    switch (chunk->id & 3) {
    // The id's low two bits pick the read. The 'STOP' id ends in 0x50, so it takes this string
    // read before the return below ends its level.
    case 0: {
        std::string text;
        chunk->read(text);
        break;
    }
    case 1: {
        // The array the read hands back belongs to this handler; starting from null keeps the
        // delete harmless if nothing is set.
        char* text = nullptr;
        chunk->read(&text);
        delete[] text;
        break;
    }
    case 2: {
        char buffer[16];
        chunk->read(static_cast<int>(sizeof buffer), buffer);
        bool flag;
        chunk->read(flag);
        break;
    }
    default: {
        uint32_t values[3];
        chunk->read(values, 3, 4);
        iff->skip(chunk->version);
        break;
    }
    }
    return chunk->id == 0x53544F50 ? 1 : 0;  // 'STOP' ends its level
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        dbSilentErrors(true);
        return true;
    }();
    (void)quiet;
    if (size == 0 || size > (1u << 20))
        return 0;
    // The copy has exactly the input's size, so a memory checker can notice a read past its end.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    std::copy(data, data + size, copy.get());
    {
        RamStream stream;
        stream.Attach(copy.get(), static_cast<uint32_t>(size), false, SM_Read);
        stream.SetStreamName("fuzz.pmx");
        IFF iff;
        iff.attach(&stream);
        iff.addHandler(IFF_ID("VERS"), IFF_NRML, AnyChunk, nullptr, nullptr, 1);
        iff.setDefaultHandler(AnyChunk, nullptr, nullptr);
        iff.parse();
    }
    {
        RamStream stream;
        stream.Attach(copy.get(), static_cast<uint32_t>(size), false, SM_Read);
        IFF iff;
        iff.attach(&stream);
        std::unique_ptr<IFF::ChunkList> list(iff.load());
        if (list) {
            for (IFFChunk* chunk : list->chunks) {
                // The read starts at the payload's first byte, wherever the load left the cursor.
                chunk->cursor = 0;
                std::string text;
                chunk->read(text);
            }
        }
    }
    return 0;
}
