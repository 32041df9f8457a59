#include "Source/Render/Objects/PMXRead.h"

#include <bit>
#include <cstring>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/IFF.h"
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

void AssignVectors(std::vector<vector3>& out, const uint8_t* bytes, size_t count)
{
    static_assert(sizeof(vector3) == 12, "a vector3 is three packed floats");
    out.resize(count);
    if constexpr (std::endian::native == std::endian::little) {
        if (count != 0)
            std::memcpy(static_cast<void*>(out.data()), bytes, count * 12);
    } else {
        for (size_t i = 0; i < count; ++i, bytes += 12)
            out[i] = vector3(LoadF32(bytes), LoadF32(bytes + 4), LoadF32(bytes + 8));
    }
}

void DecodeU16s(const uint8_t* bytes, size_t count, uint16_t* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (count != 0)
            std::memcpy(out, bytes, count * 2);
    } else {
        for (size_t i = 0; i < count; ++i, bytes += 2)
            out[i] = LoadU16(bytes);
    }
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
    if (length > maxLength || length > BytesLeft(chunk))
        return false;
    out.resize(length);
    return ReadBytes(chunk, out.data(), length);
}

std::string IdText(uint32_t id)
{
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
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

int Malformed(const IFFChunk* chunk, const char* what)
{
    dbFatalfAux("Mesh file '%s': bad '%s' chunk: %s.", StreamName(chunk),
                chunk != nullptr ? IdText(chunk->id).c_str() : "????", what);
    return kMalformed;
}

}  // namespace PMX
