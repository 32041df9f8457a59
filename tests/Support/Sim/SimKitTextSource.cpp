// The kit's data source of made-up texts.
#include "tests/Support/Sim/SimKitTextSource.h"

#include "Source/FileIO/RamStream.h"

namespace SimKit {

// Serves reads only; another mode, a null path or a text the source does not have gives null.
ByteStream* Internal::TextSource::FileOpen(const char* rest, StreamMode mode)
{
    std::string content;
    if (mode != SM_Read || rest == nullptr || !text(rest, content))
        return nullptr;
    auto* stream = new RamStream();
    stream->Open(static_cast<uint32_t>(content.size()));
    stream->Write(content.data(), static_cast<uint32_t>(content.size()));
    // Writing leaves the position at the end, so it is rewound for the reader.
    stream->SetPos(0);
    return stream;
}

}  // namespace SimKit
