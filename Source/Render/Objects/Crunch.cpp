#include "Source/Render/Objects/Crunch.h"

#include <cstring>

namespace {

// A match code's row: offset = (code & mask) >> shift, length = ((code >> lengthShift) &
// lengthMask) + 3; the code takes `size` bytes of the stream.
struct Row {
    uint32_t mask;
    uint32_t shift;
    uint32_t lengthMask;
    uint32_t lengthShift;
    uint32_t size;
};

constexpr Row Gogogo[8] = {
    {0xFF, 2, 0, 0, 1},         {0xFFFF, 2, 0, 0, 2},      {0xFFFF, 6, 0x0F, 2, 2},   {0xFFFFFF, 8, 0x1F, 3, 3},
    {0xFF, 2, 0, 0, 1},         {0xFFFF, 2, 0, 0, 2},      {0xFFFF, 6, 0x0F, 2, 2},   {0xFFFFFFFF, 11, 0xFF, 3, 4},
};

// How many literal flags in a row the low 4 bits of a control value start with (4 for none set).
constexpr uint8_t runTable[16] = {4, 0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0};

inline uint32_t Load32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline Crunch_Hit Decode(uint32_t code, uint32_t& size)
{
    const Row& row = Gogogo[code & 7];
    size = row.size;
    Crunch_Hit hit;
    hit.offset = (code & row.mask) >> row.shift;
    hit.length = ((code >> row.lengthShift) & row.lengthMask) + 3;
    return hit;
}

}  // namespace

Crunch_Hit Crunch_Bite::decode(uint32_t code, uint32_t* size)
{
    uint32_t taken = 0;
    const Crunch_Hit hit = Decode(code, taken);
    if (size != nullptr)
        *size = taken;
    return hit;
}

bool Crunch_Bite::chew(const void* source, unsigned sourceSize, void* destination, unsigned unpackedSize)
{
    const auto* in = static_cast<const uint8_t*>(source);
    const uint8_t* const inEnd = in + sourceSize;
    auto* const out = static_cast<uint8_t*>(destination);
    const uint64_t size = unpackedSize;
    // Output positions from here on are the stream's tail (negative for outputs of 8 bytes or less).
    const int64_t tail = int64_t(size) - 8;
    uint64_t o = 0;
    uint32_t control = 1;

    // A used-up control value (1) takes the next control word; false when the stream has none.
    const auto refill = [&in, inEnd, &control]() {
        if (control != 1)
            return true;
        if (inEnd - in < 4)
            return false;
        control = Load32(in);
        in += 4;
        return true;
    };

    // Far from both ends of both buffers nothing needs a check per item, and an item costs no
    // branch on its kind: each turn copies the run of literal flags up to the next set bit (none
    // at all before a match that follows a match; the run cannot reach the tail, so serving it
    // four at a time would give the same bytes), then, unless that set bit is the control word's
    // marker, the match it flags. Copies run in whole blocks past their item, inside the slack,
    // where what follows rewrites them. Near an end the careful loop below takes over from the
    // same state.
    constexpr uint64_t kOutSlack = 320;  // the longest match with its overrun, a run of literals
    constexpr int64_t kInSlack = 64;     // a control word, a run of literals, a match code
    while (size - o >= kOutSlack && inEnd - in >= kInSlack) {
        if (control == 1) {
            control = Load32(in);
            in += 4;
        }
        // A word without any set bit (no marker: malformed, yet read as the careful loop reads
        // it) serves 32 literals and stays empty.
        const uint32_t n = static_cast<uint32_t>(__builtin_ctzll(uint64_t(control) | (uint64_t(1) << 32)));
        std::memcpy(out + o, in, 32);
        in += n;
        o += n;
        control = static_cast<uint32_t>(uint64_t(control) >> n);
        if (control <= 1)
            continue;
        const uint32_t code = Load32(in);
        const Row& row = Gogogo[code & 7];
        const uint32_t offset = (code & row.mask) >> row.shift;
        const uint32_t length = ((code >> row.lengthShift) & row.lengthMask) + 3;
        if (offset == 0 || offset > o)
            return false;
        uint8_t* to = out + o;
        const uint8_t* from = to - offset;
        o += length;
        in += row.size;
        control >>= 1;
        if (offset >= 16) [[likely]] {
            // Blocks of 16, each read whole before it is written, from bytes already written.
            uint8_t block[16];
            for (uint32_t i = 0; i < length; i += 16) {
                std::memcpy(block, from + i, 16);
                std::memcpy(to + i, block, 16);
            }
        } else if (offset >= 8) {
            for (uint32_t i = 0; i < length; i += 8)
                std::memcpy(to + i, from + i, 8);
        } else {
            for (uint32_t i = 0; i < length; ++i)
                to[i] = from[i];
        }
    }

    while (o < size) {
        if (!refill())
            return false;
        if ((control & 1) == 0) {
            if (int64_t(o) >= tail)
                break;
            const uint32_t n = runTable[control & 15];
            if (uint64_t(inEnd - in) < n || size - o < n)
                return false;
            // Whole words where both sides have room; the bytes past the run are rewritten by what
            // follows.
            if (inEnd - in >= 4 && size - o >= 4)
                std::memcpy(out + o, in, 4);
            else
                std::memcpy(out + o, in, n);
            in += n;
            o += n;
            control >>= n;
            continue;
        }
        // A match: the code's bytes beyond what the stream holds read as zero (a row that needs them
        // is refused below).
        const uint64_t available = uint64_t(inEnd - in);
        if (available == 0)
            return false;
        uint8_t code[4] = {0, 0, 0, 0};
        std::memcpy(code, in, available < 4 ? available : 4);
        uint32_t codeSize = 0;
        const Crunch_Hit hit = decode(Load32(code), &codeSize);
        if (available < codeSize || hit.offset == 0 || hit.offset > o || size - o < hit.length)
            return false;
        uint8_t* to = out + o;
        const uint8_t* from = to - hit.offset;
        if (hit.offset >= 8 && size - o >= uint64_t(hit.length) + 8) {
            // Whole 8-byte words, each from bytes already written; the last may run up to 7 bytes
            // past the match, inside the output, where what follows rewrites them.
            for (uint32_t i = 0; i < hit.length; i += 8)
                std::memcpy(to + i, from + i, 8);
        } else if (hit.offset >= hit.length) {
            std::memcpy(to, from, hit.length);
        } else {
            // Overlapping: byte after byte, so that a short offset repeats what was just written.
            for (uint32_t i = 0; i < hit.length; ++i)
                to[i] = from[i];
        }
        o += hit.length;
        in += codeSize;
        control >>= 1;
    }

    // The tail: one literal per flag, whatever the flags say.
    while (o < size) {
        if (!refill())
            return false;
        if (in == inEnd)
            return false;
        out[o++] = *in++;
        control >>= 1;
    }
    return true;
}
