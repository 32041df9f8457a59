// The pool unpacker: hand-written streams for the control words, every row of the match codes,
// the stream's tail and malformed streams; and round trips through the project's packer.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Source/Render/Objects/Crunch.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Word(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes Sequence(size_t count, uint8_t first = 1)
{
    Bytes out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(first + i);
    return out;
}

// Unpacks into a buffer with guard bytes after the `size` bytes asked for; the guards must stay.
struct Unpacked {
    bool ok = false;
    Bytes bytes;
    bool guardsKept = true;
};

Unpacked Chew(const Bytes& stream, size_t size)
{
    constexpr size_t kGuard = 64;
    Bytes buffer(size + kGuard, 0xEE);
    Unpacked result;
    // The stream in a buffer of its own exact length, so that reading past it is caught.
    Bytes exact(stream);
    result.ok = Crunch_Bite::chew(exact.empty() ? nullptr : exact.data(), static_cast<unsigned>(exact.size()),
                                  buffer.data(), static_cast<unsigned>(size));
    for (size_t i = size; i < buffer.size(); ++i)
        result.guardsKept = result.guardsKept && buffer[i] == 0xEE;
    result.bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
    return result;
}

TEST(CrunchTest, AFullControlWordAnnouncesThirtyOneItems)
{
    // 0x80000000: 31 literal flags below its marker bit.
    Bytes stream;
    Word(stream, 0x80000000u);
    const Bytes literals = Sequence(31);
    Append(stream, literals);
    const Unpacked exact = Chew(stream, 31);
    ASSERT_TRUE(exact.ok);
    EXPECT_EQ(exact.bytes, literals);
    EXPECT_TRUE(exact.guardsKept);
    EXPECT_FALSE(Chew(stream, 32).ok) << "a 32nd item needs the next control word, which the stream lacks";

    // 0x80000001: a match, then 30 literals. The match needs output behind it: a first word with
    // one literal flag (its marker at bit 1).
    Bytes matched;
    Word(matched, 0x00000002u);
    matched.push_back(0x41);
    Word(matched, 0x80000001u);
    matched.push_back(0x04);  // row 0: offset 1, length 3
    Append(matched, Sequence(30, 0x60));
    const Unpacked after = Chew(matched, 34);
    ASSERT_TRUE(after.ok);
    Bytes expected = {0x41, 0x41, 0x41, 0x41};
    Append(expected, Sequence(30, 0x60));
    EXPECT_EQ(after.bytes, expected) << "offset 1 repeats the byte just written";
    EXPECT_FALSE(Chew(matched, 35).ok);
}

// Match codes of every row, worked by hand: the code's bytes, what they decode to and how many
// stream bytes the code takes.
struct MatchCase {
    const char* row;
    Bytes code;
    uint32_t offset;
    uint32_t length;
    uint32_t size;
};

const MatchCase kMatches[] = {
    {"row 0", {0x08}, 2, 3, 1},
    {"row 4", {0x14}, 5, 3, 1},
    {"row 1", {0xB1, 0x04}, 300, 3, 2},
    {"row 5", {0xB5, 0x04}, 301, 3, 2},
    {"row 2", {0x92, 0x02}, 10, 7, 2},
    {"row 6", {0x96, 0x02}, 10, 8, 2},
    {"row 3", {0xFB, 0xE8, 0x03}, 1000, 34, 3},
    {"row 7", {0xFF, 0x87, 0x3E, 0x00}, 2000, 258, 4},
};

TEST(CrunchTest, EveryRowOfTheMatchCodesDecodesAsWorked)
{
    for (const MatchCase& c : kMatches) {
        SCOPED_TRACE(c.row);
        uint32_t code = 0;
        for (size_t i = 0; i < c.code.size(); ++i)
            code |= uint32_t(c.code[i]) << (8 * i);
        // The bytes after the code are the stream's next items; they must not change it.
        if (c.code.size() < 4)
            code |= 0xA5A5A5A5u & (0xFFFFFFFFu << (8 * c.code.size()));
        uint32_t size = 0;
        const Crunch_Hit hit = Crunch_Bite::decode(code, &size);
        EXPECT_EQ(hit.offset, c.offset);
        EXPECT_EQ(hit.length, c.length);
        EXPECT_EQ(size, c.size);

        // In a stream: `offset` literals, the match, then 9 literals (the tail).
        const Bytes prefix = Sequence(c.offset, 7);
        Bytes stream;
        // Items in order (match or literal with their bytes), 31 flags to a control word.
        std::vector<std::pair<bool, Bytes>> list;
        for (uint8_t b : prefix)
            list.push_back({false, {b}});
        list.push_back({true, c.code});
        const Bytes tail = Sequence(9, 0xC0);
        for (uint8_t b : tail)
            list.push_back({false, {b}});
        for (size_t first = 0; first < list.size(); first += 31) {
            const size_t count = std::min<size_t>(31, list.size() - first);
            uint32_t word = 1u << count;
            for (size_t i = 0; i < count; ++i)
                if (list[first + i].first)
                    word |= 1u << i;
            Word(stream, word);
            for (size_t i = 0; i < count; ++i)
                Append(stream, list[first + i].second);
        }
        Bytes expected = prefix;
        for (uint32_t i = 0; i < c.length; ++i)
            expected.push_back(expected[expected.size() - c.offset]);
        Append(expected, tail);
        const Unpacked out = Chew(stream, expected.size());
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, expected);
        EXPECT_TRUE(out.guardsKept);
    }
}

TEST(CrunchTest, TheLastEightBytesAreLiteralsWhateverTheFlagsSay)
{
    // Flag 0 a literal, flags 1 to 7 set (matches elsewhere), the marker at bit 8.
    Bytes stream;
    Word(stream, 0x000001FEu);
    const Bytes eight = Sequence(8, 0x30);
    Append(stream, eight);
    const Unpacked small = Chew(stream, 8);
    ASSERT_TRUE(small.ok) << "with 8 bytes or less the first literal starts the tail";
    EXPECT_EQ(small.bytes, eight);
    for (size_t size = 1; size < 8; ++size) {
        const Unpacked shorter = Chew(stream, size);
        ASSERT_TRUE(shorter.ok) << size;
        EXPECT_EQ(shorter.bytes, Bytes(eight.begin(), eight.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_TRUE(shorter.guardsKept);
    }
    // With 16 bytes the second flag is a match: its code byte 0x31 is row 1 and needs a second
    // byte, offset (0x3231 & 0xFFFF) >> 2 = 3212, far before the output's start.
    EXPECT_FALSE(Chew(stream, 16).ok);

    // The tail still reads new control words when one is used up.
    Bytes words;
    Word(words, 0x00000004u);  // two flags
    Append(words, {1, 2});
    Word(words, 0x00000008u);  // three flags
    Append(words, {3, 4, 5});
    const Unpacked five = Chew(words, 5);
    ASSERT_TRUE(five.ok);
    EXPECT_EQ(five.bytes, (Bytes{1, 2, 3, 4, 5}));
}

TEST(CrunchTest, MalformedStreamsAreRefusedWithinTheirBuffers)
{
    struct Case {
        const char* what;
        Bytes stream;
        size_t size;
    };
    // 0b110: a literal, a match, the marker.
    Bytes offsetZero;
    Word(offsetZero, 0x00000006u);
    Append(offsetZero, {0x41, 0x00});
    Bytes beforeStart;
    Word(beforeStart, 0x00000006u);
    Append(beforeStart, {0x41, 0x08});  // offset 2 after one byte
    Bytes pastEnd;
    Word(pastEnd, 0x00000006u);
    Append(pastEnd, {0x41, 0xFF, 0x0F, 0x00, 0x00});  // row 7: offset 1, length 258, where 9 bytes remain
    Bytes cutCode;
    Word(cutCode, 0x00000006u);
    Append(cutCode, {0x41, 0x07, 0x00});  // row 7 needs 4 bytes
    Bytes cutLiterals;
    Word(cutLiterals, 0x80000000u);
    Append(cutLiterals, Sequence(10));
    const Case cases[] = {
        {"offset 0", offsetZero, 20},
        {"a match reaching before the output", beforeStart, 20},
        {"a match past the unpacked size", pastEnd, 10},
        {"a code cut off", cutCode, 20},
        {"literals past the stored bytes", cutLiterals, 20},
        {"a control word cut off", {0x01, 0x00}, 4},
        {"nothing stored", {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Unpacked out = Chew(c.stream, c.size);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.guardsKept);
    }
    EXPECT_TRUE(Chew({}, 0).ok) << "nothing to unpack";
}

Bytes Patterned(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out;
    out.reserve(size);
    while (out.size() < size) {
        switch (random() % 4) {
        case 0:  // noise
            for (int i = 0; i < 20 && out.size() < size; ++i)
                out.push_back(static_cast<uint8_t>(random()));
            break;
        case 1:  // a run
            out.insert(out.end(), std::min<size_t>(random() % 400, size - out.size()), static_cast<uint8_t>(random()));
            break;
        default: {  // a copy of something earlier, near or far
            if (out.empty())
                break;
            const size_t from = random() % out.size();
            const size_t length = std::min<size_t>({random() % 300 + 3, size - out.size(), out.size() - from});
            for (size_t i = 0; i < length; ++i)
                out.push_back(out[from + i]);
            break;
        }
        }
    }
    return out;
}

TEST(CrunchTest, ThePackersStreamsUnpackToWhatWasPacked)
{
    std::vector<std::pair<std::string, Bytes>> inputs = {
        {"empty", {}},
        {"one byte", {9}},
        {"eight bytes", Sequence(8)},
        {"nine bytes", Sequence(9)},
        {"a run", Bytes(5000, 0x55)},
        {"a short repeat", [] {
             Bytes b;
             for (int i = 0; i < 3000; ++i)
                 b.push_back(static_cast<uint8_t>(i % 3));
             return b;
         }()},
        {"noise", [] {
             std::mt19937 random(7);
             Bytes b(70000);
             for (uint8_t& x : b)
                 x = static_cast<uint8_t>(random());
             return b;
         }()},
        {"patterned", Patterned(300000, 1)},
        // Copies from more than 64 KB back need the longest code.
        {"far copies", [] {
             Bytes b = Patterned(100000, 2);
             const Bytes early(b.begin(), b.begin() + 5000);
             Append(b, early);
             return b;
         }()},
        // Longer than the farthest offset a code holds: the packer's match chains wrap around.
        {"beyond the farthest copy", [] {
             Bytes b = Patterned((1u << 21) + 3000, 4);
             const Bytes early(b.begin(), b.begin() + 5000);
             Append(b, early);
             return b;
         }()},
    };
    for (int seed = 3; seed < 8; ++seed)
        inputs.push_back({"patterned " + std::to_string(seed), Patterned(1000 + seed * 997, static_cast<uint32_t>(seed))});
    for (const auto& [name, data] : inputs) {
        SCOPED_TRACE(name);
        const Bytes packed = PMXWrite::PackStream(data);
        const Unpacked out = Chew(packed, data.size());
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, data);
        EXPECT_TRUE(out.guardsKept);
        if (name == "a run" || name == "far copies" || name == "patterned" || name == "beyond the farthest copy") {
            EXPECT_LT(packed.size(), data.size() / 2) << "repetition packs";
        }
    }
}

// Noise holds chance repeats of three bytes from far back; a code for one is longer than the three
// bytes, so a packer that took them would make noise bigger than its bytes written as literals
// (and give the unpacker far reads for nothing).
TEST(CrunchTest, ThePackerNeverTakesAMatchDearerThanItsLiterals)
{
    std::mt19937 random(11);
    Bytes noise(1 << 20);
    for (uint8_t& x : noise)
        x = static_cast<uint8_t>(random());
    const Bytes packed = PMXWrite::PackStream(noise);
    // Every byte a literal: the bytes, and a control word for each 31 flags.
    const size_t literalsOnly = noise.size() + 4 * ((noise.size() + 30) / 31);
    EXPECT_LE(packed.size(), literalsOnly);
    const Unpacked out = Chew(packed, noise.size());
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, noise);
}

// The stream read the slow way, one item at a time with every check: up to four literal flags served
// together (the tail looked for at the start of each such group), each match code decoded by its
// row and copied byte after byte. The oracle of the unpacker, whose long streams take a quicker way
// far from the ends of its buffers.
bool ReadSlowly(const Bytes& in, size_t size, Bytes& out)
{
    out.assign(size, 0);
    size_t i = 0, o = 0;
    uint32_t control = 1;
    bool tail = false;
    const auto left = [&] { return in.size() - i; };
    while (o < size) {
        if (control == 1) {
            if (left() < 4)
                return false;
            control = uint32_t(in[i]) | uint32_t(in[i + 1]) << 8 | uint32_t(in[i + 2]) << 16 | uint32_t(in[i + 3]) << 24;
            i += 4;
        }
        if (!tail && (control & 1) == 0 && o + 8 >= size)
            tail = true;
        if (tail) {
            if (left() < 1)
                return false;
            out[o++] = in[i++];
            control >>= 1;
        } else if ((control & 1) == 0) {
            size_t n = 0;
            while (n < 4 && ((control >> n) & 1) == 0)
                ++n;
            if (left() < n || size - o < n)
                return false;
            for (size_t k = 0; k < n; ++k)
                out[o++] = in[i++];
            control >>= n;
        } else {
            if (left() == 0)
                return false;
            uint32_t code = 0;
            for (size_t k = 0; k < 4 && k < left(); ++k)
                code |= uint32_t(in[i + k]) << (8 * k);
            uint32_t codeSize = 0;
            const Crunch_Hit hit = Crunch_Bite::decode(code, &codeSize);
            if (left() < codeSize || hit.offset == 0 || hit.offset > o || size - o < hit.length)
                return false;
            for (uint32_t k = 0; k < hit.length; ++k, ++o)
                out[o] = out[o - hit.offset];
            i += codeSize;
            control >>= 1;
        }
    }
    return true;
}

// Damaged packer streams of a few kilobytes (a byte or three changed, the unpacked size sometimes
// wrong) give the unpacker's answer and bytes the slow reading gives, and it writes nothing past the
// bytes asked for.
TEST(CrunchTest, DamagedLongStreamsReadAsTheSlowReadingReadsThem)
{
    std::mt19937 random(57);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const Bytes data = Patterned(300 + random() % 6000, static_cast<uint32_t>(round));
        Bytes stream = PMXWrite::PackStream(data);
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < changes && round % 10 != 0; ++c)
            stream[random() % stream.size()] = static_cast<uint8_t>(random());
        size_t size = data.size();
        if (round % 7 == 3)
            size = size - 1 - random() % 200;
        else if (round % 7 == 5)
            size += 1 + random() % 200;
        Bytes expected;
        const bool slow = ReadSlowly(stream, size, expected);
        const Unpacked out = Chew(stream, size);
        ASSERT_EQ(out.ok, slow) << "round " << round;
        ASSERT_TRUE(out.guardsKept) << "round " << round;
        if (slow) {
            ASSERT_EQ(out.bytes, expected) << "round " << round;
            ++accepted;
        } else {
            ++refused;
        }
    }
    EXPECT_GT(accepted, 300);
    EXPECT_GT(refused, 300);
}

}  // namespace

namespace {

// A stream written item by item, with the bytes it stands for made alongside: literals and
// matches of rows 3 and 7 in the mixes a packer seldom makes (match after match, short and long
// offsets, the longest length), so that the unpacker's quicker way meets every kind of item.
struct Written {
    Bytes stream;
    Bytes data;
};

Written WriteItems(uint32_t seed, bool emptyWordMidway)
{
    std::mt19937 random(seed);
    Written w;
    size_t controlAt = 0;
    uint32_t flags = 0;
    int used = 31;
    const auto flag = [&](bool match) {
        if (used == 31) {
            controlAt = w.stream.size();
            Word(w.stream, 0);
            flags = 0;
            used = 0;
        }
        if (match)
            flags |= 1u << used;
        ++used;
        const uint32_t word = flags | (1u << used);
        for (int i = 0; i < 4; ++i)
            w.stream[controlAt + i] = static_cast<uint8_t>(word >> (8 * i));
    };
    const auto literal = [&] {
        flag(false);
        const auto byte = static_cast<uint8_t>(random());
        w.stream.push_back(byte);
        w.data.push_back(byte);
    };
    const uint32_t offsets[] = {1, 3, 7, 8, 12, 15, 16, 17, 31, 32, 33, 64, 1000, 65535};
    for (int item = 0; item < 6000 && !(emptyWordMidway && item == 3000); ++item) {
        if (w.data.empty() || random() % 3 == 0) {
            literal();
            continue;
        }
        uint32_t offset = offsets[random() % std::size(offsets)];
        offset = std::min<uint32_t>(offset, static_cast<uint32_t>(w.data.size()));
        const bool longRow = offset > 0xFFFF || random() % 2 == 0;
        const uint32_t length = longRow ? (random() % 4 == 0 ? 258 : 3 + random() % 40) : 3 + random() % 32;
        flag(true);
        if (longRow) {
            Word(w.stream, (offset << 11) | ((length - 3) << 3) | 7);
        } else {
            const uint32_t code = (offset << 8) | ((length - 3) << 3) | 3;
            for (int i = 0; i < 3; ++i)
                w.stream.push_back(static_cast<uint8_t>(code >> (8 * i)));
        }
        for (uint32_t i = 0; i < length; ++i)
            w.data.push_back(w.data[w.data.size() - offset]);
    }
    if (emptyWordMidway) {
        // A control word without a marker: every byte from here on is a literal.
        if (used != 31)
            for (int i = used; i < 31; ++i)
                literal();
        Word(w.stream, 0);
        for (int i = 0; i < 500; ++i) {
            const auto byte = static_cast<uint8_t>(random());
            w.stream.push_back(byte);
            w.data.push_back(byte);
        }
        return w;
    }
    for (int i = 0; i < 40; ++i)
        literal();
    return w;
}

}  // namespace

TEST(CrunchTest, StreamsOfEveryItemMixUnpackToTheBytesWritten)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const bool emptyWord = seed % 4 == 0;
        const Written w = WriteItems(seed, emptyWord);
        const Unpacked out = Chew(w.stream, w.data.size());
        ASSERT_TRUE(out.ok) << "seed " << seed;
        ASSERT_TRUE(out.guardsKept) << "seed " << seed;
        ASSERT_EQ(out.bytes, w.data) << "seed " << seed;
        Bytes slow;
        ASSERT_TRUE(ReadSlowly(w.stream, w.data.size(), slow)) << "seed " << seed;
        ASSERT_EQ(slow, w.data) << "seed " << seed;
    }
}
