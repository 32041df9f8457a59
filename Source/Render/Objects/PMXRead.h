// Reading the payload of one chunk of a mesh file. Every read stays inside the chunk being
// handled: a count or a length that runs past its end fails (nothing is read) instead of taking
// the bytes of the chunk that follows. Payload values are little-endian.
#pragma once

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Mathlib/vector3.h"

class IFFChunk;

namespace PMX {

// Bytes of the chunk not read yet; 0 for a chunk without a stream.
uint32_t BytesLeft(const IFFChunk* chunk);
bool ReadBytes(IFFChunk* chunk, void* out, uint32_t count);
bool Skip(IFFChunk* chunk, uint32_t count);
// The next `count` bytes of the chunk, passed over: where they lie in memory already (a chunk
// held in memory, a file read whole into a memory stream) a pointer to them there, valid while
// that memory is; otherwise read into `scratch`. Null, nothing read, when the chunk holds fewer.
const uint8_t* View(IFFChunk* chunk, uint32_t count, std::vector<uint8_t>& scratch);
bool ReadU16(IFFChunk* chunk, uint16_t& out);
bool ReadI16(IFFChunk* chunk, int16_t& out);
bool ReadU32(IFFChunk* chunk, uint32_t& out);
bool ReadI32(IFFChunk* chunk, int32_t& out);
bool ReadF32(IFFChunk* chunk, float& out);
bool ReadVector3(IFFChunk* chunk, vector3& out);
// A 32-bit length, then that many bytes; false when the length is above `maxLength` or runs past
// the chunk.
bool ReadString(IFFChunk* chunk, std::string& out, uint32_t maxLength = 0xFFFFFFFFu);
// The longest name a mesh file's surfaces, their parameters and its textures may carry.
constexpr uint32_t kNameMax = 349;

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
inline vector3 LoadVector3(const uint8_t* p) { return vector3(LoadF32(p), LoadF32(p + 4), LoadF32(p + 8)); }

// Packed records of `Size` bytes seen as the values `Load` decodes from them: a random-access
// iterator, so that a vector is built from them in one pass, each element written once (no
// zero-filling first), with its length known up front.
template <class T, size_t Size, T (*Load)(const uint8_t*)>
class RecordIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;

    explicit RecordIterator(const uint8_t* at) : m_at(at) {}
    T operator*() const { return Load(m_at); }
    T operator[](difference_type n) const { return Load(m_at + n * difference_type(Size)); }
    RecordIterator& operator++() { m_at += Size; return *this; }
    RecordIterator operator++(int) { RecordIterator before = *this; m_at += Size; return before; }
    RecordIterator& operator--() { m_at -= Size; return *this; }
    RecordIterator operator--(int) { RecordIterator before = *this; m_at -= Size; return before; }
    RecordIterator& operator+=(difference_type n) { m_at += n * difference_type(Size); return *this; }
    RecordIterator& operator-=(difference_type n) { m_at -= n * difference_type(Size); return *this; }
    friend RecordIterator operator+(RecordIterator i, difference_type n) { return i += n; }
    friend RecordIterator operator+(difference_type n, RecordIterator i) { return i += n; }
    friend RecordIterator operator-(RecordIterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(RecordIterator a, RecordIterator b) { return (a.m_at - b.m_at) / difference_type(Size); }
    friend bool operator==(RecordIterator a, RecordIterator b) { return a.m_at == b.m_at; }
    friend auto operator<=>(RecordIterator a, RecordIterator b) { return a.m_at <=> b.m_at; }

private:
    const uint8_t* m_at;
};

// `out` becomes the `count` records at `bytes`, decoded. Where the stored form is the host's own
// (a little-endian host, a type laid out as its record, suitably aligned bytes) that is one bulk
// copy into the vector's new storage.
template <class T, size_t Size, T (*Load)(const uint8_t*)>
void AssignRecords(std::vector<T>& out, const uint8_t* bytes, size_t count)
{
    if constexpr (std::endian::native == std::endian::little && std::is_trivially_copyable_v<T> &&
                  sizeof(T) == Size) {
        if (reinterpret_cast<std::uintptr_t>(bytes) % alignof(T) == 0) {
            const T* first = reinterpret_cast<const T*>(bytes);
            out.assign(first, first + count);
            return;
        }
    }
    using Iterator = RecordIterator<T, Size, Load>;
    out.assign(Iterator(bytes), Iterator(bytes + count * Size));
}

// Arrays of little-endian values into their host form.
inline void AssignVectors(std::vector<vector3>& out, const uint8_t* bytes, size_t count)
{
    static_assert(sizeof(vector3) == 12, "a vector3 is three packed floats");
    AssignRecords<vector3, 12, LoadVector3>(out, bytes, count);
}
inline void AssignU16s(std::vector<uint16_t>& out, const uint8_t* bytes, size_t count)
{
    AssignRecords<uint16_t, 2, LoadU16>(out, bytes, count);
}

// The four letters of a chunk id for messages ('?' for bytes that are not printable).
std::string IdText(uint32_t id);
// The name of the stream the chunk is read from ("" when none).
const char* StreamName(const IFFChunk* chunk);

// Reports (fatal) that the chunk's data is malformed, naming the chunk, the file and what was
// being read, and returns the result with which a reader ends the parse.
int Malformed(const IFFChunk* chunk, const char* what);
constexpr int kMalformed = -1;

}  // namespace PMX
