// Whole-file digests: the identity of rules and level files between players, in profiles and in
// saved settings.
#include <algorithm>
#include <cstring>
#include <memory>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/MD5.h"
#include "src/Shared/Cross/Debug/Debug.h"

void MD5::GetStreamMD5Hash(ByteStream* stream, unsigned char out[16])
{
    // Cleared first, so each early return leaves zeros.
    std::memset(out, 0, 16);
    ResetStream();
    if (stream == nullptr)
        return;
    const uint32_t length = stream->GetLen();
    // A position at or past the end gives 0 instead of wrapping round, and the result is then the
    // digest of empty input. With 2500 bytes left, the reads are 1024, 1024 and 452.
    uint32_t left = length > stream->GetPos() ? length - stream->GetPos() : 0;
    unsigned char block[1024];
    while (left > 0) {
        const uint32_t want = std::min<uint32_t>(left, sizeof block);
        if (stream->Read(block, want) != want) {
            dbFatalfAux("File read error");
            // Blocks already added would otherwise leak into the next digest.
            ResetStream();
            return;
        }
        AddValues(block, want);
        left -= want;
    }
    GetMD5Hash(out);
}

bool MD5::GetFileMD5Hash(const char* path, unsigned char out[16])
{
    std::memset(out, 0, 16);
    std::unique_ptr<ByteStream> stream(path != nullptr ? FilePath::OpenStream(path, SM_Read) : nullptr);
    if (!stream)
        return false;
    // The answer reports only the opening.
    GetStreamMD5Hash(stream.get(), out);
    return true;
}
