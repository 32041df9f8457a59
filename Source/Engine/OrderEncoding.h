// The field encodings of orders on std::istream / std::ostream: the variable-length integer (big
// endian, at most 30 bits), little-endian fixed-width numbers and floats, squadron lists,
// selections and object references. Also used by the network-state messages, which share the
// variable-length integer and the fixed-width fields.
//
// Readers never trust a count: a count whose elements the rest of the stream cannot hold fails
// the stream before anything is reserved, and elements are appended one by one as they arrive,
// so memory follows the bytes actually present even on a stream that cannot tell its length. A
// failed read leaves the stream failed and the out-value unspecified; reading on a failed stream
// does nothing.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class EntID;
class Selection;
class SquadronList;
class vector3;

namespace OrderEncoding {

// Value modulo 2^30 in 1-4 bytes: the first byte holds the count of further bytes in its top two
// bits and the value's highest bits in its low six; further bytes follow most significant first.
void WriteRLE(std::ostream& out, uint32_t value);
bool ReadRLE(std::istream& in, uint32_t& value);
// How many bytes WriteRLE takes for the value.
uint32_t RLESize(uint32_t value);

void WriteU8(std::ostream& out, uint8_t value);
bool ReadU8(std::istream& in, uint8_t& value);
void WriteU16(std::ostream& out, uint16_t value);
bool ReadU16(std::istream& in, uint16_t& value);
void WriteU32(std::ostream& out, uint32_t value);
bool ReadU32(std::istream& in, uint32_t& value);
void WriteI32(std::ostream& out, int32_t value);
bool ReadI32(std::istream& in, int32_t& value);
void WriteU64(std::ostream& out, uint64_t value);
bool ReadU64(std::istream& in, uint64_t& value);
void WriteF32(std::ostream& out, float value);
bool ReadF32(std::istream& in, float& value);
// x, y, z as three F32.
void WriteVector(std::ostream& out, const vector3& value);
bool ReadVector(std::istream& in, vector3& value);
void WriteBytes(std::ostream& out, const void* data, size_t size);
// Exactly `size` bytes, appended to `bytes` in pieces as they arrive.
bool ReadBytes(std::istream& in, uint64_t size, std::vector<uint8_t>& bytes);

// Bytes left between the read position and the end, or UINT64_MAX when the stream cannot tell
// (it cannot seek). 0 on a failed stream.
uint64_t Remaining(std::istream& in);
// Fails the stream (and answers false) when `count` elements of at least `minBytesEach` bytes
// each cannot fit in what is left of it.
bool CountFits(std::istream& in, uint64_t count, uint64_t minBytesEach);

// Reads `count` elements with `readOne` (which answers false when the stream failed), after
// checking that so many elements of at least `minBytesEach` bytes fit in the rest of the stream.
template <class ReadOne>
bool ReadEach(std::istream& in, uint64_t count, uint64_t minBytesEach, ReadOne readOne)
{
    if (!CountFits(in, count, minBytesEach))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        if (!readOne())
            return false;
    }
    return true;
}

// The next byte without taking it; false (nothing taken) on a failed stream or at its end.
bool PeekFirst(std::istream& in, uint8_t& first);

// Count, then the squadron ids. Reading appends the squadrons the universe still has, in stream
// order, skipping the others.
void WriteSquadronList(std::ostream& out, const SquadronList& list);
bool ReadSquadronList(std::istream& in, SquadronList& list);
// Count, then the object ids. Reading appends the objects that are still alive.
void WriteSelection(std::ostream& out, const Selection& selection);
bool ReadSelection(std::istream& in, Selection& selection);
// One id; reading keeps the handle without resolving it.
void WriteRef(std::ostream& out, const EntID& ref);
bool ReadRef(std::istream& in, EntID& ref);

// Character count, then each character as a 32-bit little-endian code. Codes above U+10FFFF and
// surrogates read as U+FFFD.
void WriteWideText(std::ostream& out, const std::wstring& text);
bool ReadWideText(std::istream& in, std::wstring& text);

}  // namespace OrderEncoding
