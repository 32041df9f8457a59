/*
 * Checks the memory, disk and text file streams through the calls they share, along with
 * BSWriteText and BSPrintf, which write to a stream handed to them. A stream has to be opened or
 * attached first; until then reads and writes return 0. The memory tests fix how capacity,
 * position and mode bound a transfer, while the disk tests work on real files in a temporary
 * folder and look at who closes the handle. The line tests come last and rely on position and
 * length to tell an empty line from the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/DiskFileStream.h"
#include "Source/FileIO/File.h"
#include "Source/FileIO/FileStream.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

using FileIOTest::Bytes;

class ByteStreamTest : public FileIOTest::Fixture {};

TEST_F(ByteStreamTest, StreamNameKeepsTheFirst350Characters)
{
    RamStream stream;
    const std::string name(400, 'n');
    stream.SetStreamName(name.c_str());
    // The qualified call skips virtual dispatch and reaches the stored name, cut from 400
    // characters to 350. The plain call further down runs the override.
    EXPECT_EQ(std::string(stream.ByteStream::GetStreamName()), std::string(350, 'n'));
    // The memory stream's own name query answers with its kind.
    EXPECT_STREQ(stream.GetStreamName(), "RamStream");
}

TEST_F(ByteStreamTest, ClosedMemoryStreamMovesNothing)
{
    RamStream stream;
    char byte = 'x';
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    EXPECT_EQ(stream.Write(&byte, 1), 0u);
    EXPECT_EQ(stream.GetLen(), 0u);
    EXPECT_EQ(stream.GetStreamMode(), SM_Closed);
}

TEST_F(ByteStreamTest, GrowableStreamDoublesFrom16)
{
    struct Case {
        std::vector<uint32_t> writes;  // sizes written one after another
        uint32_t capacity;
    };
    // Capacity starts at 16 and doubles until the total fits: 100 bytes take it through 32 and 64
    // to 128, and 1+1+1+64 = 67 bytes pass 64 and also end at 128. An exact fit of 16 does not
    // grow, and a write of 0 bytes allocates nothing.
    const Case cases[] = {
        {{1}, 16},
        {{16}, 16},
        {{16, 1}, 32},
        {{100}, 128},
        {{1, 1, 1, 64}, 128},
        {{0}, 0},
    };
    for (const Case& c : cases) {
        RamStream stream;
        ASSERT_TRUE(stream.Open(0));
        std::vector<uint8_t> data(256, 0xAB);
        for (uint32_t size : c.writes)
            EXPECT_EQ(stream.Write(data.data(), size), size);
        EXPECT_EQ(stream.GetCapacity(), c.capacity) << "after " << c.writes.size() << " writes";
    }
}

TEST_F(ByteStreamTest, GrowingKeepsTheBytesWritten)
{
    RamStream stream;
    // "fleet" has 5 bytes, so the first write already outgrows the 4 asked for. The second brings
    // the total to 45, and that growth has to carry the earlier bytes along.
    ASSERT_TRUE(stream.Open(4));
    const std::string first = "fleet", second = std::string(40, 'z');
    stream.Write(first.data(), static_cast<uint32_t>(first.size()));
    stream.Write(second.data(), static_cast<uint32_t>(second.size()));
    ASSERT_TRUE(stream.SetPos(0));
    // Reading runs on to the capacity, not to the 45 bytes written, so what follows the text is
    // unspecified here and the comparison below covers only the first 45.
    EXPECT_EQ(FileIOTest::ReadAll(stream).size(), stream.GetCapacity());
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), (first + second).data(), first.size() + second.size()), 0);
}

TEST_F(ByteStreamTest, OwnedEmptyBufferHasNoOpenSize)
{
    // Capacity 0 lifts the bounds only for an attached buffer; an owned one is simply empty.
    RamStream stream;
    ASSERT_TRUE(stream.Open(0));
    char buffer[8];
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(stream.SetPos(5));
}

TEST_F(ByteStreamTest, AttachedBufferBounds)
{
    uint8_t buffer[10];
    for (int i = 0; i < 10; ++i)
        buffer[i] = static_cast<uint8_t>('0' + i);
    RamStream stream;
    ASSERT_TRUE(stream.Attach(buffer, sizeof buffer, false, SM_ReadWrite));
    EXPECT_FALSE(stream.Attach(buffer, sizeof buffer, false, SM_ReadWrite)) << "a second buffer is refused";
    RamStream none;
    EXPECT_FALSE(none.Attach(nullptr, 0, false, SM_Read)) << "no buffer, no stream of open size over it";

    char out[20];
    ASSERT_TRUE(stream.SetPos(4));
    // A read is cut to what is left, a write is not: from position 4 of 10, a read of 20 gives 6
    // bytes, but a write of 7 is refused whole.
    EXPECT_EQ(stream.Read(out, 20), 6u);
    EXPECT_EQ(std::string(out, 6), "456789");

    ASSERT_TRUE(stream.SetPos(4));
    EXPECT_EQ(stream.Write("abcdefg", 7), 0u);
    EXPECT_EQ(buffer[4], '4') << "a write that does not fit writes nothing";

    // The position just past the last byte is valid, as it is where a full read ends; one further
    // is refused.
    EXPECT_TRUE(stream.SetPos(10));
    EXPECT_FALSE(stream.SetPos(11));
}

// A buffer attached with a capacity of 0 holds nothing, whatever lies behind the pointer: reading
// gives nothing, writing takes nothing and no position past 0 is taken (an empty file read from
// memory is such a stream).
TEST_F(ByteStreamTest, AnAttachedBufferOfNoCapacityHoldsNothing)
{
    // Real bytes lie behind the pointer, so a stream that ignored its capacity would show a 'q' in
    // `out` or change big[0].
    std::vector<uint8_t> big(64, 'q');
    // A read-only stream refuses the write for its mode as well, so SM_ReadWrite is the case that
    // shows the capacity refusing it.
    for (const StreamMode mode : {SM_Read, SM_ReadWrite}) {
        RamStream stream;
        ASSERT_TRUE(stream.Attach(big.data(), 0, false, mode));
        char out[4] = {0, 0, 0, 0};
        EXPECT_EQ(stream.Read(out, 3), 0u) << mode;
        EXPECT_EQ(out[0], 0) << mode;
        EXPECT_FALSE(stream.SetPos(40)) << mode;
        EXPECT_EQ(stream.Write("xyz", 3), 0u) << mode;
        EXPECT_EQ(big[0], 'q') << mode;
        EXPECT_EQ(stream.GetLen(), 0u) << mode;
    }
}

TEST_F(ByteStreamTest, LengthDependsOnTheMode)
{
    struct Case {
        StreamMode mode;
        uint32_t length;
    };
    // Each case passes position 9 and returns to 5. A write stream's length is its position, 5; a
    // read-write stream keeps the furthest point written, 9; a read stream reports the whole
    // buffer, 32.
    for (const Case c : {Case{SM_Write, 5}, Case{SM_ReadWrite, 9}, Case{SM_Read, 32}}) {
        uint8_t buffer[32] = {};
        RamStream stream;
        ASSERT_TRUE(stream.Attach(buffer, sizeof buffer, false, c.mode));
        stream.Write("123456789", 9);
        // The write above is refused in read mode and leaves the position at 0, so it is moved to
        // 9 by hand.
        if (c.mode == SM_Read)
            stream.SetPos(9);
        stream.SetPos(5);
        EXPECT_EQ(stream.GetLen(), c.length) << "mode " << c.mode;
    }
}

TEST_F(ByteStreamTest, MemoryStreamModeIsFixed)
{
    RamStream stream;
    ASSERT_TRUE(stream.Open(8));
    stream.SetStreamMode(SM_Read);
    EXPECT_EQ(stream.GetStreamMode(), SM_ReadWrite);
}

TEST_F(ByteStreamTest, MemoryWorkspaceOnlyGrows)
{
    // The workspace is a global that outlives the test, and an earlier user may have made it
    // larger. That is why the length is checked with "at least 200" and not for equality.
    ASSERT_TRUE(RamStream::AllocGlobalWS(200));
    uint8_t* const workspace = gRS_GlobalWS;
    ASSERT_TRUE(RamStream::AllocGlobalWS(100));
    EXPECT_EQ(gRS_GlobalWS, workspace);
    EXPECT_GE(gRS_GlobalWSLen, 200u);

    RamStream stream;
    // The stream's length is the 50 bytes asked for, not the size of the workspace behind it.
    ASSERT_TRUE(stream.AttachGlobalWS(50, SM_Read));
    EXPECT_EQ(stream.GetLen(), 50u);
    EXPECT_EQ(stream.GetBuffer(), workspace);
}

TEST_F(ByteStreamTest, WriteTextUsesWindowsLineEnds)
{
    struct Case {
        const char* text;
        bool finalNewline;
        std::string bytes;
    };
    // Each "\n" becomes "\r\n", and the final newline is added even to an empty text.
    const Case cases[] = {
        {"a\nb", true, "a\r\nb\r\n"},
        {"a\nb", false, "a\r\nb"},
        {"\n\n", false, "\r\n\r\n"},
        {"", true, "\r\n"},
        {"no line end", false, "no line end"},
    };
    for (const Case& c : cases) {
        RamStream stream;
        ASSERT_TRUE(stream.Open(0));
        EXPECT_TRUE(BSWriteText(stream, c.text, c.finalNewline));
        // The length is passed because nothing here promises a zero byte after the text; for the
        // first case it is 6, while the buffer's capacity is larger.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()), stream.GetLen()), c.bytes) << c.text;
    }
}

TEST_F(ByteStreamTest, WriteTextFailures)
{
    uint8_t buffer[8] = {};
    RamStream readOnly;
    readOnly.Attach(buffer, sizeof buffer, false, SM_Read);
    EXPECT_FALSE(BSWriteText(readOnly, "a\nb", true));
    EXPECT_FALSE(BSPrintf(readOnly, "%d", 5));
    EXPECT_EQ(buffer[0], 0);

    uint8_t small[3] = {};
    RamStream full;
    // An attached buffer does not grow, so 4 characters do not fit into 3 bytes.
    full.Attach(small, sizeof small, false, SM_Write);
    EXPECT_FALSE(BSWriteText(full, "abcd", false)) << "a short write is a failure";
}

TEST_F(ByteStreamTest, PrintfCutsAt1023Characters)
{
    RamStream stream;
    ASSERT_TRUE(stream.Open(0));
    const std::string longText(1500, 'q');
    // Cutting the text does not count as a failure: the call still returns true, so a caller
    // cannot learn of the loss from the result.
    EXPECT_TRUE(BSPrintf(stream, "%s", longText.c_str()));
    EXPECT_EQ(stream.GetLen(), 1023u);
    // "42-x" is 4 characters and its "\n" goes out as "\r\n", which makes the 6.
    EXPECT_TRUE(BSPrintf(stream, "%d-%s\n", 42, "x"));
    EXPECT_EQ(stream.GetLen(), 1023u + 6u);
}

// --- disk streams ------------------------------------------------------------------------------

TEST_F(ByteStreamTest, DiskStreamRefusals)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "f.txt", "abc");
    DiskFileStream stream;
    EXPECT_FALSE(stream.Open((dir / "f.txt").c_str(), SM_Closed));
    // The file exists, so the mode value alone causes the refusal; TryOpen reports it with a null
    // pointer.
    EXPECT_FALSE(stream.Open((dir / "f.txt").c_str(), static_cast<StreamMode>(4)));
    EXPECT_EQ(DiskFileStream::TryOpen((dir / "f.txt").c_str(), static_cast<StreamMode>(4)), nullptr);
    EXPECT_FALSE(stream.Attach(0, SM_Read, true));
    EXPECT_FALSE(stream.Open((dir / "missing.txt").c_str(), SM_Read));
    EXPECT_FALSE(stream.Open(dir.Path().c_str(), SM_Read)) << "a folder is not a file";
}

TEST_F(ByteStreamTest, DiskStreamAttachAndPositions)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "f.txt", "0123456789");
    const uint32_t handle = Plat::File::FileOpen((dir / "f.txt").c_str(), Plat::File::FOM_Read);
    ASSERT_NE(handle, 0u);
    {
        DiskFileStream stream;
        // `false` leaves the handle with the test. The inner block ends the stream's life early,
        // so the calls after it show that the handle is still open.
        ASSERT_TRUE(stream.Attach(handle, SM_Read, false));
        EXPECT_STREQ(stream.GetStreamName(), "attached");
        EXPECT_EQ(stream.GetLen(), 10u);
        ASSERT_TRUE(stream.SetPos(7));
        char out[8] = {};
        EXPECT_EQ(stream.Read(out, 8), 3u);
        EXPECT_EQ(stream.GetPos(), 10u);
        EXPECT_EQ(stream.Write("x", 1), 0u) << "no write bit";
    }
    // Not owned: still open after the stream went.
    EXPECT_EQ(Plat::File::FileGetLen(handle), 10u);
    Plat::File::FileClose(handle);
    // A closed handle gives a length of 0, the same answer as an empty file.
    EXPECT_EQ(Plat::File::FileGetLen(handle), 0u);
}

TEST_F(ByteStreamTest, DiskOpenModes)
{
    QvTest::TempDir dir;
    const std::string path = dir / "f.bin";
    QvTest::WriteFile(path, "existing");
    {
        DiskFileStream stream;
        // Opening for read-write keeps the content and starts after its 8 bytes, so the "+" is
        // appended. The block closes the stream before the file is read back.
        ASSERT_TRUE(stream.Open(path.c_str(), SM_ReadWrite));
        EXPECT_EQ(stream.GetPos(), 8u) << "read-write opens at the end";
        EXPECT_EQ(stream.Write("+", 1), 1u);
        EXPECT_STREQ(stream.GetStreamName(), path.c_str());
    }
    EXPECT_EQ(QvTest::ReadFile(path), "existing+");
    {
        DiskFileStream stream;
        ASSERT_TRUE(stream.Open(path.c_str(), SM_Write));
        EXPECT_EQ(stream.GetLen(), 0u) << "write empties the file";
        char byte;
        EXPECT_EQ(stream.Read(&byte, 1), 0u);
        EXPECT_TRUE(stream.Close());
        EXPECT_EQ(stream.GetStreamMode(), SM_Closed);
        EXPECT_STREQ(stream.GetStreamName(), "");
    }
}

// --- lines ---------------------------------------------------------------------------------------

TEST_F(ByteStreamTest, ReadLineTable)
{
    struct Case {
        std::string content;
        uint32_t size;
        std::vector<std::string> lines;  // until the position reaches the length
    };
    // The size counts the terminator: with 3, each call returns at most two characters, and
    // "abcdef" comes back in three pieces. A line end that closes the file adds no empty line
    // after it.
    const Case cases[] = {
        {"ab\r\ncd", 256, {"ab", "cd"}},
        {"ab\ncd", 256, {"ab", "cd"}},
        {"abcdef", 3, {"ab", "cd", "ef"}},
        {"\r\nx", 256, {"", "x"}},
        {"one\r\n\r\ntwo\r\n", 256, {"one", "", "two"}},
        // A carriage return alone ends its line and keeps the next line whole.
        {"ab\rcd\ref", 256, {"ab", "cd", "ef"}},
        {"ab\r\rcd", 256, {"ab", "", "cd"}},
    };
    QvTest::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir / "lines.txt";
        QvTest::WriteFile(path, c.content);
        FileStream stream;
        ASSERT_TRUE(stream.Open(path.c_str(), SM_Read));
        std::vector<std::string> lines;
        char buffer[256];
        // The loop goes by position because a count of 0 is also the answer for an empty line:
        // "\r\nx" gives 0 first and then "x". Stopping at 0 would drop the rest of the file.
        while (stream.GetPos() < stream.GetLen()) {
            const uint32_t count = stream.ReadLine(buffer, c.size);
            EXPECT_EQ(count, std::strlen(buffer));
            lines.emplace_back(buffer);
        }
        EXPECT_EQ(lines, c.lines) << c.content;
        EXPECT_EQ(stream.ReadLine(buffer, c.size), 0u) << "at the end";
    }
}

TEST_F(ByteStreamTest, ReadLineSmallBuffers)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "f.txt", "abc");
    FileStream stream;
    ASSERT_TRUE(stream.Open((dir / "f.txt").c_str(), SM_Read));
    char buffer[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(stream.ReadLine(buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'z') << "size 0 leaves the buffer alone";
    // A size of 1 has room for the terminator only, so nothing is consumed and the position stays
    // at 0. A loop that reads to the end with this size would never finish.
    EXPECT_EQ(stream.ReadLine(buffer, 1), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(stream.GetPos(), 0u);

    FileStream closed;
    EXPECT_EQ(closed.ReadLine(buffer, 4), 0u);
    EXPECT_EQ(closed.Read(buffer, 4), 0u);
    EXPECT_FALSE(closed.SetPos(0));
    EXPECT_EQ(closed.GetLen(), 0u);
}

TEST_F(ByteStreamTest, FileStreamWritesTextAndCloses)
{
    QvTest::TempDir dir;
    const std::string path = dir / "out.txt";
    FileStream stream;
    ASSERT_TRUE(stream.Open(path.c_str(), SM_Write));
    EXPECT_STREQ(stream.GetStreamName(), path.c_str());
    // This overload takes the length from the string and leaves out the terminator, hence 5.
    EXPECT_EQ(stream.Write("hello"), 5u);
    EXPECT_TRUE(BSPrintf(stream, " %s\n", "fleet"));
    // The file is read back only after Close, so the check does not depend on when written bytes
    // reach the disk.
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(stream.GetStreamMode(), SM_Closed);
    EXPECT_EQ(QvTest::ReadFile(path), "hello fleet\r\n");
}

}  // namespace
