// Reading the payload of one chunk of a mesh file. Every read stays inside the chunk being
// handled: a count or a length that runs past its end fails (nothing is read) instead of taking
// the bytes of the chunk that follows. Payload values are little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class IFFChunk;

namespace PMX {

// Bytes of the chunk not read yet; 0 for a chunk without a stream.
uint32_t BytesLeft(const IFFChunk* chunk);
bool ReadBytes(IFFChunk* chunk, void* out, uint32_t count);
bool Skip(IFFChunk* chunk, uint32_t count);
bool ReadU16(IFFChunk* chunk, uint16_t& out);
bool ReadI16(IFFChunk* chunk, int16_t& out);
bool ReadU32(IFFChunk* chunk, uint32_t& out);
bool ReadI32(IFFChunk* chunk, int32_t& out);
bool ReadF32(IFFChunk* chunk, float& out);
bool ReadVector3(IFFChunk* chunk, vector3& out);
// A 32-bit length, then that many bytes; false when the length is above `maxLength` or runs past
// the chunk.
bool ReadString(IFFChunk* chunk, std::string& out, uint32_t maxLength = 0xFFFFFFFFu);

// Little-endian values of a byte block (pooled arrays are decoded with these).
inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline float LoadF32(const uint8_t* p)
{
    const uint32_t bits = LoadU32(p);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}
// Arrays of little-endian values into their host form: `out` becomes the `count` vectors (filled
// in one pass); `out` receives the `count` values (a plain copy on a little-endian host).
void AssignVectors(std::vector<vector3>& out, const uint8_t* bytes, size_t count);
void DecodeU16s(const uint8_t* bytes, size_t count, uint16_t* out);

// The four letters of a chunk id for messages ('?' for bytes that are not printable).
std::string IdText(uint32_t id);
// The name of the stream the chunk is read from ("" when none).
const char* StreamName(const IFFChunk* chunk);

// Reports (fatal) that the chunk's data is malformed, naming the chunk, the file and what was
// being read, and returns the result with which a reader ends the parse.
int Malformed(const IFFChunk* chunk, const char* what);
constexpr int kMalformed = -1;

}  // namespace PMX
