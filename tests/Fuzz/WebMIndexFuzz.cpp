// The movie player's WebM index over any bytes: it must never crash, and every frame it keeps must
// lie inside the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <webm/buffer_reader.h>

#include "src/Shared/PC/Video/ExtCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    webm::BufferReader reader(std::vector<uint8_t>(data, data + size));
    ExtCodec::Index index;
    std::string error;
    if (!ExtCodec::BuildIndex(reader, size, index, error))
        return 0;
    for (const ExtCodec::Track& track : index.tracks)
        for (const ExtCodec::BlockEntry& entry : track.entries)
            for (const ExtCodec::FrameRef& frame : entry.frames)
                if (frame.length < 0 || frame.position + static_cast<uint64_t>(frame.length) > size)
                    std::abort();
    return 0;
}
