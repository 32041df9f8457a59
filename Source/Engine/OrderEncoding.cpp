/*
 * Writes and reads the fields of orders as bytes. Each reader reports success and leaves the
 * stream failed otherwise, so calls can be chained with && and stop at the first failure. Numbers
 * go through ReadRaw and WriteRaw; lists and text are a variable-length count followed by
 * elements, which ReadEach takes one at a time after CountFits has compared the count with what
 * the stream still holds. Ids are resolved against the live universe while reading, so the
 * resulting list can be shorter than the count. A writer and its reader must keep the same field
 * order and widths.
 */
#include "Source/Engine/OrderEncoding.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Util/LittleEndian.h"

namespace OrderEncoding {

namespace {

// Reads exactly `size` bytes (at most 8 here) or fails the stream.
bool ReadRaw(std::istream& in, uint8_t* bytes, std::streamsize size)
{
    // A stream that has merely reached its end carries eofbit without failbit; setting failbit
    // makes a later test of the stream see the failure.
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    in.read(reinterpret_cast<char*>(bytes), size);
    return in.gcount() == size && !in.fail();
}

void WriteRaw(std::ostream& out, const uint8_t* bytes, std::streamsize size) { out.write(reinterpret_cast<const char*>(bytes), size); }

// Four bytes less the two bits that hold the length leave 30 bits.
constexpr uint32_t kMaxRLEValue = (1u << 30) - 1;

}  // namespace

// One byte has room for 6 bits and each further byte adds 8, hence the limits at 6, 14 and 22
// bits: 63 takes one byte, 64 takes two.
uint32_t RLESize(uint32_t value)
{
    // Masked before measuring, as in WriteRLE, so both agree on the size: 2^30 becomes 0 and takes
    // one byte.
    value &= kMaxRLEValue;
    if (value >> 22)
        return 4;
    if (value >> 14)
        return 3;
    if (value >> 6)
        return 2;
    return 1;
}

void WriteRLE(std::ostream& out, uint32_t value)
{
    value &= kMaxRLEValue;
    const uint32_t n = RLESize(value);
    uint8_t bytes[4];
    // For 300, n is 2: the first byte is 1 << 6 | 300 >> 8 = 0x41 and the loop adds 0x2C. RLESize
    // guarantees that the value's top part fits the low six bits and leaves the length bits alone.
    bytes[0] = static_cast<uint8_t>((n - 1) << 6 | value >> (8 * (n - 1)));
    for (uint32_t i = 1; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * (n - 1 - i)));
    WriteRaw(out, bytes, n);
}

bool ReadRLE(std::istream& in, uint32_t& value)
{
    uint8_t first;
    if (!ReadRaw(in, &first, 1))
        return false;
    value = first & 0x3F;
    // The length comes from the first byte alone and is 0 to 3, so the loop is bounded whatever
    // the stream holds.
    const uint32_t more = first >> 6;
    for (uint32_t i = 0; i < more; ++i) {
        uint8_t next;
        if (!ReadRaw(in, &next, 1))
            return false;
        // 0x41 0x2C starts with value 1 and becomes 1 << 8 | 0x2C = 300.
        value = value << 8 | next;
    }
    return true;
}

void WriteU8(std::ostream& out, uint8_t value) { WriteRaw(out, &value, 1); }

bool ReadU8(std::istream& in, uint8_t& value) { return ReadRaw(in, &value, 1); }

namespace {

// Put is a template argument, so width and byte order are fixed at compile time; N must be the
// number of bytes Put fills.
template <class T, size_t N, void (*Put)(uint8_t*, T)>
void WriteFixed(std::ostream& out, T value)
{
    uint8_t bytes[N];
    Put(bytes, value);
    WriteRaw(out, bytes, N);
}

template <class T, size_t N, T (*Get)(const uint8_t*)>
bool ReadFixed(std::istream& in, T& value)
{
    uint8_t bytes[N];
    if (!ReadRaw(in, bytes, N))
        return false;
    // Assigned after a complete read, so a short stream leaves the caller's value as it was.
    value = Get(bytes);
    return true;
}

}  // namespace

void WriteU16(std::ostream& out, uint16_t value) { WriteFixed<uint16_t, 2, LittleEndian::put16>(out, value); }
bool ReadU16(std::istream& in, uint16_t& value) { return ReadFixed<uint16_t, 2, LittleEndian::get16>(in, value); }
void WriteU32(std::ostream& out, uint32_t value) { WriteFixed<uint32_t, 4, LittleEndian::put32>(out, value); }
bool ReadU32(std::istream& in, uint32_t& value) { return ReadFixed<uint32_t, 4, LittleEndian::get32>(in, value); }
void WriteU64(std::ostream& out, uint64_t value) { WriteFixed<uint64_t, 8, LittleEndian::put64>(out, value); }
bool ReadU64(std::istream& in, uint64_t& value) { return ReadFixed<uint64_t, 8, LittleEndian::get64>(in, value); }
void WriteF32(std::ostream& out, float value) { WriteFixed<float, 4, LittleEndian::putFloat>(out, value); }
bool ReadF32(std::istream& in, float& value) { return ReadFixed<float, 4, LittleEndian::getFloat>(in, value); }
// Travels as its two's complement bit pattern: -1 is written as 0xFFFFFFFF and ReadI32 casts it
// back.
void WriteI32(std::ostream& out, int32_t value) { WriteU32(out, static_cast<uint32_t>(value)); }

bool ReadI32(std::istream& in, int32_t& value)
{
    uint32_t bits;
    if (!ReadU32(in, bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

void WriteVector(std::ostream& out, const vector3& value)
{
    WriteF32(out, value.x);
    WriteF32(out, value.y);
    WriteF32(out, value.z);
}

bool ReadVector(std::istream& in, vector3& value)
{
    // The && fixes the order x, y, z and stops at the first failure, which can leave earlier
    // components already replaced.
    return ReadF32(in, value.x) && ReadF32(in, value.y) && ReadF32(in, value.z);
}

void WriteBytes(std::ostream& out, const void* data, size_t size)
{
    if (size != 0)
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool ReadBytes(std::istream& in, uint64_t size, std::vector<uint8_t>& bytes)
{
    // Refuses an impossible size before the vector grows; when the length is unknown this passes
    // and the pieces below bound the memory.
    if (!CountFits(in, size, 1))
        return false;
    // In pieces, so that a stream that cannot tell its length never makes us reserve more than
    // it delivers.
    constexpr uint64_t kPiece = 4096;
    while (size != 0) {
        // A size of 10000 is read as 4096, 4096 and 1808 bytes.
        const uint64_t piece = std::min(size, kPiece);
        const size_t at = bytes.size();
        bytes.resize(at + piece);
        in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(piece));
        if (in.gcount() != static_cast<std::streamsize>(piece) || in.fail()) {
            // Cuts the last piece back to the bytes that came, so the vector holds no zero filling
            // after a short read.
            bytes.resize(at + static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
            in.setstate(std::ios::failbit);
            return false;
        }
        size -= piece;
    }
    return true;
}

uint64_t Remaining(std::istream& in)
{
    if (!in.good())
        return 0;
    // Seeks on the buffer and not through the stream, whose own seek functions would set failbit
    // on a source that cannot seek.
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr)
        return 0;
    const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1))
        return std::numeric_limits<uint64_t>::max();
    const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    // Measuring the end moved the read position; without this step back the next read would start
    // at the end.
    buffer->pubseekpos(here, std::ios::in);
    if (end == std::streampos(-1) || end < here)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(end - here);
}

bool CountFits(std::istream& in, uint64_t count, uint64_t minBytesEach)
{
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    const uint64_t left = Remaining(in);
    // Divides instead of multiplying, so a huge count cannot overflow. With 10 bytes left and 4
    // per element, 10 / 4 = 2, and a count of 3 is refused.
    if (minBytesEach != 0 && count > left / minBytesEach) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

void WriteSquadronList(std::ostream& out, const SquadronList& list)
{
    // The reader takes exactly as many ids as this count announces; a mismatch would shift the
    // fields that follow.
    WriteRLE(out, static_cast<uint32_t>(list.size()));
    for (const Squadron* squadron : list)
        WriteRLE(out, squadron->m_id);
}

bool ReadSquadronList(std::istream& in, SquadronList& list)
{
    uint32_t count;
    return ReadRLE(in, count) && ReadEach(in, count, 1, [&] {
               uint32_t id;
               if (!ReadRLE(in, id))
                   return false;
               // The id has been consumed by now, so skipping a squadron that is gone, or having
               // no universe, leaves the stream at the next id.
               if (Squadron* squadron = universe != nullptr ? universe->findSquadron(id) : nullptr)
                   list.push_back(squadron, false);
               return true;
           });
}

void WriteSelection(std::ostream& out, const Selection& selection)
{
    WriteRLE(out, selection.count());
    for (const Ent* ent : selection)
        WriteRLE(out, ent->getID());
}

bool ReadSelection(std::istream& in, Selection& selection)
{
    uint32_t count;
    return ReadRLE(in, count) && ReadEach(in, count, 1, [&] {
               uint32_t id;
               if (!ReadRLE(in, id))
                   return false;
               // Id 0 is not looked up; like a dead object it is consumed and skipped.
               if (Ent* ent = id != 0 ? EntID(id).getAliveEntPtr() : nullptr)
                   selection.push_back(ent);
               return true;
           });
}

void WriteRef(std::ostream& out, const EntID& ref) { WriteRLE(out, ref.getID()); }

bool ReadRef(std::istream& in, EntID& ref)
{
    uint32_t id;
    if (!ReadRLE(in, id))
        return false;
    // Kept as a handle, so whoever uses it must resolve it and expect that the object may be gone.
    ref = EntID(id);
    return true;
}

void WriteWideText(std::ostream& out, const std::wstring& text)
{
    // Characters take four bytes each on the wire whatever the width of wchar_t, which is why the
    // reader checks the count against 4 bytes per element.
    WriteRLE(out, static_cast<uint32_t>(text.size()));
    for (wchar_t c : text)
        WriteU32(out, static_cast<uint32_t>(c));
}

bool ReadWideText(std::istream& in, std::wstring& text)
{
    uint32_t count;
    return ReadRLE(in, count) && ReadEach(in, count, 4, [&] {
               uint32_t code;
               if (!ReadU32(in, code))
                   return false;
               // Only Unicode scalar values: anything else a peer sends becomes the replacement
               // character, so no later conversion meets an invalid code.
               if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                   code = 0xFFFD;
               text.push_back(static_cast<wchar_t>(code));
               return true;
           });
}

bool PeekFirst(std::istream& in, uint8_t& first)
{
    if (!in.good())
        return false;
    const std::istream::int_type next = in.peek();
    // peek answers a byte as a non-negative number, so 0xFF is told apart from the end before the
    // cast narrows it.
    if (next == std::istream::traits_type::eof())
        return false;
    first = static_cast<uint8_t>(next);
    return true;
}

}  // namespace OrderEncoding
