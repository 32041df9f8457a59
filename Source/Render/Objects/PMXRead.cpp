/*
 * Reads values from the payload of one chunk without passing its end. ReadBytes, Skip and View ask
 * BytesLeft before they move, and the typed readers go through ReadBytes and decode with the Load
 * helpers. The bytes come either from the chunk's own data and cursor or from its owner's stream,
 * whose position is the read position. The number and vector readers set their output only on
 * success.
 */
#include "Source/Render/Objects/PMXRead.h"

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace PMX {

namespace {

ByteStream* StreamOf(const IFFChunk* chunk)
{
    return chunk != nullptr && chunk->owner != nullptr ? chunk->owner->stream() : nullptr;
}

}  // namespace

uint32_t BytesLeft(const IFFChunk* chunk)
{
    ByteStream* stream = StreamOf(chunk);
    if (stream == nullptr || !chunk->streamBacked)
        return chunk != nullptr && chunk->cursor < chunk->data.size() ? uint32_t(chunk->data.size() - chunk->cursor) : 0;
    // Summed in 64 bits so that start plus size cannot wrap at 32. The nearer of chunk end and
    // stream end counts: start 100, size 50, stream length 120 and position 110 leave 10 bytes.
    const uint64_t end = uint64_t(chunk->start) + chunk->size;
    const uint64_t streamLen = stream->GetLen();
    const uint64_t limit = end < streamLen ? end : streamLen;
    const uint64_t pos = stream->GetPos();
    return limit > pos ? static_cast<uint32_t>(limit - pos) : 0;
}

bool ReadBytes(IFFChunk* chunk, void* out, uint32_t count)
{
    if (count > BytesLeft(chunk))
        return false;
    return count == 0 || chunk->read(out, count, 1);
}

bool Skip(IFFChunk* chunk, uint32_t count)
{
    if (count > BytesLeft(chunk))
        return false;
    if (count == 0)
        return true;
    if (!chunk->streamBacked) {
        chunk->cursor += count;
        return true;
    }
    ByteStream* stream = StreamOf(chunk);
    return stream->SetPos(stream->GetPos() + count);
}

const uint8_t* View(IFFChunk* chunk, uint32_t count, std::vector<uint8_t>& scratch)
{
    // Gives a zero-byte view a non-null address, since null means failure.
    static const uint8_t kNone = 0;
    if (count > BytesLeft(chunk))
        return nullptr;
    if (count == 0)
        return &kNone;
    if (!chunk->streamBacked) {
        const uint8_t* at = chunk->data.data() + chunk->cursor;
        chunk->cursor += count;
        return at;
    }
    auto* memory = dynamic_cast<RamStream*>(StreamOf(chunk));
    if (memory != nullptr && memory->GetBuffer() != nullptr) {
        // Taken before SetPos, which moves the position past these bytes.
        const uint8_t* at = memory->GetBuffer() + memory->GetPos();
        return memory->SetPos(memory->GetPos() + count) ? at : nullptr;
    }
    // The scratch is overwritten here, so a view returned earlier through the same vector ends
    // with this call.
    scratch.resize(count);
    return ReadBytes(chunk, scratch.data(), count) ? scratch.data() : nullptr;
}

bool ReadU16(IFFChunk* chunk, uint16_t& out)
{
    uint8_t bytes[2];
    if (!ReadBytes(chunk, bytes, 2))
        return false;
    out = LoadU16(bytes);
    return true;
}

bool ReadI16(IFFChunk* chunk, int16_t& out)
{
    uint16_t value = 0;
    if (!ReadU16(chunk, value))
        return false;
    out = static_cast<int16_t>(value);
    return true;
}

bool ReadU32(IFFChunk* chunk, uint32_t& out)
{
    uint8_t bytes[4];
    if (!ReadBytes(chunk, bytes, 4))
        return false;
    out = LoadU32(bytes);
    return true;
}

bool ReadI32(IFFChunk* chunk, int32_t& out)
{
    uint32_t value = 0;
    if (!ReadU32(chunk, value))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool ReadF32(IFFChunk* chunk, float& out)
{
    uint8_t bytes[4];
    if (!ReadBytes(chunk, bytes, 4))
        return false;
    out = LoadF32(bytes);
    return true;
}

bool ReadVector3(IFFChunk* chunk, vector3& out)
{
    uint8_t bytes[12];
    if (!ReadBytes(chunk, bytes, 12))
        return false;
    out = vector3(LoadF32(bytes), LoadF32(bytes + 4), LoadF32(bytes + 8));
    return true;
}

bool ReadString(IFFChunk* chunk, std::string& out, uint32_t maxLength)
{
    uint32_t length = 0;
    if (!ReadU32(chunk, length))
        return false;
    // The length is held against the chunk before the string is resized, so a damaged count cannot
    // cause a huge allocation.
    if (length > maxLength || length > BytesLeft(chunk))
        return false;
    out.resize(length);
    return ReadBytes(chunk, out.data(), length);
}

std::string IdText(uint32_t id)
{
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        // The most significant byte is the first letter: 0x4D554C54 gives MULT.
        const char c = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
        if (c >= 0x20 && c < 0x7F)
            text[i] = c;
    }
    return text;
}

const char* StreamName(const IFFChunk* chunk)
{
    ByteStream* stream = StreamOf(chunk);
    return stream != nullptr ? stream->GetStreamName() : "";
}

// Returns kMalformed so that a handler can report and end the parse in one return statement. A
// null chunk is named with question marks.
int Malformed(const IFFChunk* chunk, const char* what)
{
    dbFatalfAux("Mesh file '%s': bad '%s' chunk: %s.", StreamName(chunk),
                chunk != nullptr ? IdText(chunk->id).c_str() : "????", what);
    return kMalformed;
}

}  // namespace PMX
