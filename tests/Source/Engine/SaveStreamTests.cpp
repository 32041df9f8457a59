// The save stream: tokens, typed values in the binary and hex-text modes, entries of every size,
// strings, push-back, checksums, and files read back (plain, compressed, damaged).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "Source/Engine/savestream.h"
#include "Source/FileIO/CRC.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// The copy is sized by length(), not by a terminator, so zero bytes inside binary data survive. It
// takes the whole buffer wherever the cursor stands, which lets a test compare everything a stream
// holds with an expected string.
std::string Bytes(SaveStream& s) { return std::string(reinterpret_cast<const char*>(s.buffer()), s.length()); }

// A stream holding `bytes` to read, as a file read back would hold it.
struct ReadBack {
    // The stream is opened for writing in memory even though the tests read from it, since one
    // stream serves both directions.
    explicit ReadBack(const std::string& bytes, SaveStreamWriteMode mode = SSWM_Binary)
        : stream(nullptr, SM_Write, SST_Memory, mode)
    {
        // write() puts the bytes down as they are, even in hex-text mode: "0000001f" stays eight
        // digits and is not turned into sixteen. The cursor then has to go back to 0, or the first
        // read would start behind the data.
        stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        stream.setCursorPos(0);
    }
    SaveStream stream;
};

}  // namespace

TEST(SaveStreamTest, HexTextWritesDigitsMostSignificantFirst)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything; each
        // works only on the stream handed to it.
        void (*write)(SaveStream&);
        std::string text;
    };
    const Case cases[] = {
        {"u32 31", [](SaveStream& s) { s.Write(uint32_t{31}); }, "0000001F"},
        {"entry of little-endian 31", [](SaveStream& s) {
             // A four-byte entry is taken as a little-endian number, so its bytes come out in
             // reverse: 31, 0, 0, 0 gives 00 00 00 1F, the same text as the uint32_t above.
             const uint8_t le[4] = {31, 0, 0, 0};
             s.writeEntry(le, 4);
         }, "0000001F"},
        {"u8 10", [](SaveStream& s) { s.Write(uint8_t{10}); }, "0A"},
        {"float 1", [](SaveStream& s) { s.Write(1.0f); }, "3F800000"},
        {"vector3", [](SaveStream& s) { s.Write(vector3(1.0f, -2.0f, 0.0f)); }, "3F800000C000000000000000"},
        {"space and line", [](SaveStream& s) { s.writeSpace(); s.writeNewLine(); }, " \n"},
        {"token", [](SaveStream& s) { s.writeToken("GameSettings"); }, "GameSettings:"},
        {"string is raw", [](SaveStream& s) { s.Write("ab"); }, std::string("ab\0", 3)},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh stream, so its text is compared alone and not behind the output
        // of earlier cases.
        SaveStream s(nullptr, SM_Write, SST_Memory, SSWM_HexText);
        c.write(s);
        EXPECT_EQ(Bytes(s), c.text) << c.what;
    }
}

TEST(SaveStreamTest, LineEndsAndTokensByModeAndType)
{
    SaveStream binary(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    binary.writeNewLine();
    binary.writeSpace();
    EXPECT_EQ(binary.length(), 0u) << "mode 0 lays nothing out";

    SaveStream lines(nullptr, SM_Write, SST_Memory, SSWM_BinaryLines);
    lines.writeNewLine();
    // The line end fills four bytes, 0D 0A and two zeros. The explicit length 4 is needed because
    // a string built from the literal alone would stop at the first zero.
    EXPECT_EQ(Bytes(lines), std::string("\x0D\x0A\0\0", 4));

    SaveStream checksum(nullptr, SM_Write, SST_Checksum, SSWM_BinaryLines);
    const uint32_t before = checksum.getCRC();
    checksum.writeToken("GameSettings");
    EXPECT_EQ(checksum.getCRC(), before) << "a checksum stream takes no tokens";
}

// Two streams get the same token and value but give different checksums: beside the memory only
// the value's four bytes count, while the memory stream's sum runs over all 13 bytes, nine of
// "Universe:" and four of the value.
TEST(SaveStreamTest, MemoryAndChecksumCoversValuesNotTokens)
{
    SaveStream s(nullptr, SM_Write, SST_MemoryAndChecksum, SSWM_Binary);
    s.writeToken("Universe");
    s.Write(uint32_t{0x01020304});
    // 0x01020304 lies in the stream low byte first, so the checksum is expected over 4, 3, 2, 1.
    const uint8_t value[4] = {4, 3, 2, 1};
    EXPECT_EQ(s.getCRC(), crc32(0u, value, 4));
    EXPECT_EQ(Bytes(s), std::string("Universe:\x04\x03\x02\x01", 13));

    SaveStream memory(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    memory.writeToken("Universe");
    memory.Write(uint32_t{0x01020304});
    const std::string all = Bytes(memory);
    EXPECT_EQ(memory.getCRC(), crc32(0u, reinterpret_cast<const unsigned char*>(all.data()), 13))
        << "a memory stream's CRC covers the whole buffer, tokens included";
}

// The same text is scanned in two modes. Hex text drops the two leading spaces as layout; in
// binary a space may be data, so it stays part of the token.
TEST(SaveStreamTest, TokenScanSkipsLayoutOnlyInTextModes)
{
    const std::string text = "  GameSettings:\n";
    ReadBack hex(text, SSWM_HexText);
    char token[50];
    ASSERT_TRUE(hex.stream.getNextToken(token, 50));
    EXPECT_STREQ(token, "GameSettings");

    ReadBack raw(text, SSWM_Binary);
    ASSERT_TRUE(raw.stream.getNextToken(token, 50));
    EXPECT_STREQ(token, "  GameSettings");
    EXPECT_FALSE(raw.stream.getNextToken(token, 50)) << "only a line feed is left: no further token";
}

TEST(SaveStreamTest, BadTokensAndDigitsAreReportedAndTheReadGoesOn)
{
    const QvTest::FatalReportsExpected badInputIsReported;
    SimKit::Diagnostics diagnostics;
    // The first colon ends a token of no characters. The scan reports it, still returns true with
    // an empty string and has moved past the colon, so the next call finds "Next".
    ReadBack empty(":Next:");
    char token[50];
    ASSERT_TRUE(empty.stream.getNextToken(token, 50));
    EXPECT_STREQ(token, "");
    EXPECT_TRUE(diagnostics.contains("Found token Delimiter where one not expected!"));
    ASSERT_TRUE(empty.stream.getNextToken(token, 50));
    EXPECT_STREQ(token, "Next");

    // Cleared so that the report looked for below can only come from the bad digit.
    diagnostics.clear();
    // Hex digits are accepted in upper case only. The seven good digits give 0000001, the 'f'
    // counts as 0, and the value becomes 0x00000010.
    ReadBack lower("0000001f", SSWM_HexText);
    uint32_t value = 0;
    lower.stream.Read(value);
    EXPECT_TRUE(diagnostics.contains("Invalid nibble value!!!"));
    EXPECT_EQ(value, 0x10u) << "the bad digit counts as 0";

    // A token longer than the buffer comes in pieces rather than overflowing it.
    ReadBack longToken(std::string(60, 'x') + ":");
    ASSERT_TRUE(longToken.stream.getNextToken(token, 50));
    // 49 characters and the terminator fill the 50-byte buffer exactly.
    EXPECT_EQ(std::strlen(token), 49u);
}

// Values carry no type or name in the stream, so the reads must follow the order of the writes
// exactly; one read of the wrong width would shift all that come after it. The floats are exact in
// binary, which allows comparing them with plain equality.
TEST(SaveStreamTest, EveryTypedValueReadsBackInEveryMode)
{
    for (SaveStreamWriteMode mode : {SSWM_Binary, SSWM_HexText, SSWM_BinaryLines}) {
        SaveStream s(nullptr, SM_Write, SST_Memory, mode);
        s.Write(uint8_t{0xA5});
        s.Write(uint32_t{0xDEADBEEF});
        s.Write(-0.125f);
        s.Write(vector3(1.5f, -2.0f, 3.25f));
        s.Write(vector4(0.0f, 1.0f, 2.0f, -3.0f));
        const uint8_t entry[6] = {1, 2, 3, 4, 5, 6};
        s.writeEntry(entry, 6);
        s.Write("narrow text");
        // The second character, 0x4E2D, does not fit in one byte, so a wide string narrowed on its
        // way would not compare equal.
        s.Write(L"wide \u00e9\u4e2d");
        s.writeNewLine();
        s.setCursorPos(0);

        uint8_t u8 = 0;
        uint32_t u32 = 0;
        float f = 0.0f;
        vector3 v3;
        vector4 v4;
        uint8_t back[6] = {};
        EXPECT_TRUE(s.Read(u8));
        EXPECT_TRUE(s.Read(u32));
        EXPECT_TRUE(s.Read(f));
        EXPECT_TRUE(s.Read(v3));
        EXPECT_TRUE(s.Read(v4));
        s.readEntry(back, 6);
        std::string narrow;
        std::wstring wide;
        EXPECT_TRUE(s.Read(&narrow));
        EXPECT_TRUE(s.Read(&wide));
        // Only this mode's line end is read back as a value: 0D 0A 00 00, low byte first, is
        // 0x00000A0D. Binary wrote nothing for it, and in hex text the line feed is left unread at
        // the end.
        if (mode == SSWM_BinaryLines) {
            uint32_t lineEnd = 0;
            s.Read(lineEnd);
            EXPECT_EQ(lineEnd, 0x0A0Du);
        }
        EXPECT_EQ(u8, 0xA5) << mode;
        EXPECT_EQ(u32, 0xDEADBEEFu) << mode;
        EXPECT_EQ(f, -0.125f) << mode;
        EXPECT_EQ(v3, vector3(1.5f, -2.0f, 3.25f)) << mode;
        EXPECT_EQ(v4.w, -3.0f) << mode;
        EXPECT_EQ(std::memcmp(back, entry, 6), 0) << mode;
        EXPECT_EQ(narrow, "narrow text") << mode;
        EXPECT_EQ(wide, L"wide \u00e9\u4e2d") << mode;
        EXPECT_FALSE(s.overran()) << mode;
    }
}

// An entry of a size the write knows where it is made (a table's member, a custom row's block).
template <uint32_t N>
void WriteSizedEntry(SaveStream& s, const uint8_t* bytes)
{
    s.writeEntry(bytes, N);
}

// Entries are gathered by size class (up to 16 bytes, 32, 64, longer): every size from none to
// past the longest class, known where it is written or only when it runs, at every place in the
// gathered block (its start, its end, across it), lands in the stream as it lay, and the checksum
// beside the memory takes the same bytes.
TEST(SaveStreamTest, EntriesOfEverySizeLandAsTheyLay)
{
    std::string source(300, '\0');
    // 37 is odd, so any 256 neighbouring bytes all differ and an entry copied from the wrong place
    // shows up. 300 bytes are enough, as the furthest entry starts at 130 and ends at 260.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 37u + 11u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
    // Where the entries start: the block's start, the middle, a few bytes before its end (16 KB).
    const uint32_t leads[] = {0, 5, 8000, 16384 - 70, 16384 - 17, 16384 - 1};
    for (uint32_t lead : leads) {
        SaveStream s(nullptr, SM_Write, SST_MemoryAndChecksum, SSWM_Binary);
        std::string expected(lead, 'x');
        // The lead goes in with true so that it counts in the checksum, since the sum expected at
        // the end covers it too.
        s.write(expected.data(), lead, true);
        // Size 0 is part of the run and must add nothing. Taking each entry from an offset equal
        // to its size also gives the entries different contents and source alignments.
        for (uint32_t size = 0; size <= 130; ++size) {
            s.writeEntry(bytes + size, size);
            expected.append(source, size, size);
        }
        // Each from the place of the source as far in as it is long.
        WriteSizedEntry<17>(s, bytes + 17);
        WriteSizedEntry<24>(s, bytes + 24);
        WriteSizedEntry<33>(s, bytes + 33);
        WriteSizedEntry<36>(s, bytes + 36);
        WriteSizedEntry<48>(s, bytes + 48);
        WriteSizedEntry<60>(s, bytes + 60);
        WriteSizedEntry<64>(s, bytes + 64);
        WriteSizedEntry<65>(s, bytes + 65);
        WriteSizedEntry<128>(s, bytes + 128);
        // This list must repeat the sizes of the calls above in the same order, or the expected
        // bytes no longer match.
        for (uint32_t size : {17u, 24u, 33u, 36u, 48u, 60u, 64u, 65u, 128u})
            expected.append(source, size, size);
        const std::string written = Bytes(s);
        // Sizes are compared first so that the loop below cannot index past the end of the written
        // bytes. Going byte by byte then names the first place that differs instead of printing
        // two strings of many kilobytes.
        ASSERT_EQ(written.size(), expected.size()) << "after " << lead << " bytes";
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(written[i], expected[i]) << "byte " << i << " after " << lead << " bytes";
        EXPECT_EQ(s.getCRC(), crc32(0u, reinterpret_cast<const unsigned char*>(expected.data()),
                                    static_cast<unsigned int>(expected.size())));
    }
}

// Both directions share one limit, 1023 characters and a terminator. Writing 1023 or 1024
// characters therefore gives 1024 bytes either way, and only the longer string loses a character
// and leaves a trace.
TEST(SaveStreamTest, StringsAreCutAt1023CharactersWithATrace)
{
    SimKit::Diagnostics diagnostics;
    SaveStream exact(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    exact.Write(std::string(1023, 'a').c_str());
    EXPECT_EQ(exact.length(), 1024u);
    EXPECT_FALSE(diagnostics.contains("string is too long"));

    SaveStream over(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    over.Write(std::string(1024, 'b').c_str());
    EXPECT_EQ(over.length(), 1024u);
    // The trace begins with the string itself (the diagnostics keep 1023 characters of a line).
    EXPECT_TRUE(diagnostics.contains(std::string(1000, 'b')));

    // Damaged data without a terminator stops at the reader's buffer.
    ReadBack unterminated(std::string(3000, 'c'));
    char buffer[1024];
    // Filled with a non-zero byte so that a length of 1023 proves the reader set the terminator
    // itself.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_FALSE(unterminated.stream.Read(buffer));
    EXPECT_EQ(std::strlen(buffer), 1023u);
    ReadBack truncated(std::string("abc"));
    std::string text;
    EXPECT_FALSE(truncated.stream.Read(&text)) << "the end came before the terminator";
    EXPECT_EQ(text, "abc");
}

TEST(SaveStreamTest, PeekHandsBytesBackWithoutMovingTheCursor)
{
    ReadBack r(std::string("\x01\x02\x03\x04\x05\x06", 6));
    char peeked[8];
    const uint32_t before = r.stream.getCursorPos();
    r.stream.Peek(peeked, 4);
    // The peek leaves the cursor where it was, so the read that follows must return the same four
    // bytes, and the one after it the fifth.
    EXPECT_EQ(r.stream.getCursorPos(), before);
    char read[4];
    r.stream.read(read, 4);
    EXPECT_EQ(std::memcmp(peeked, read, 4), 0);
    EXPECT_EQ(std::memcmp(read, "\x01\x02\x03\x04", 4), 0);
    uint8_t fifth = 0;
    r.stream.Read(fifth);
    EXPECT_EQ(fifth, 5);

    // Reads past the end give zeros and mark the stream as overrun.
    uint32_t beyond = 0xFFFFFFFF;
    // Five of the six bytes are used up, so only 06 is left for a four-byte read. The other three
    // become zero, giving 0x00000006; the starting value of all ones shows they were really
    // written and not just left alone.
    r.stream.Read(beyond);
    EXPECT_EQ(beyond, 6u);
    EXPECT_TRUE(r.stream.overran());
}

TEST(SaveStreamTest, FilesAreReadWholePlainOrCompressedAndDamagedOnesHaveNoContents)
{
    QvTest::TempDir dir;
    SaveStream s(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    s.writeToken("Header");
    s.Write(uint32_t{42});
    const std::string written = Bytes(s);

    // The second argument chooses plain (true) or compressed (false). Writing does not use up the
    // buffer, so the same stream can be saved twice.
    ASSERT_TRUE(s.writeToDisk((dir / "plain.sav").c_str(), true, true));
    ASSERT_TRUE(s.writeToDisk((dir / "packed.sav").c_str(), false, true));
    const std::string packed = QvTest::ReadFile(dir / "packed.sav");
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F) << "gzip-compressed";
    EXPECT_EQ(QvTest::ReadFile(dir / "plain.sav"), written);

    // Both files are opened with the same arguments: the reader finds out by itself whether the
    // data is compressed.
    for (const char* name : {"plain.sav", "packed.sav"}) {
        SaveStream back((dir / name).c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(back.hasContents()) << name;
        EXPECT_EQ(Bytes(back), written) << name;
    }

    // The first ten bytes, the gzip header, are kept so that the file still looks compressed,
    // while what follows cannot be unpacked.
    QvTest::WriteFile(dir / "damaged.sav", packed.substr(0, 10) + std::string(40, '\x55'));
    SaveStream damaged((dir / "damaged.sav").c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    EXPECT_FALSE(damaged.hasContents());
    char token[50];
    EXPECT_FALSE(damaged.getNextToken(token, 50));
    // Starts at 7 so that the 0 below shows that a read without contents clears its target.
    uint32_t value = 7;
    damaged.Read(value);
    EXPECT_EQ(value, 0u);

    SaveStream missing((dir / "missing.sav").c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    EXPECT_FALSE(missing.hasContents());
}
