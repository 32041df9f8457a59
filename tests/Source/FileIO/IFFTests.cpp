/*
 * Checks the IFF chunk reader and writer against byte sequences spelled out by hand. Written runs
 * a writing function on an IFF over an empty memory stream and returns the bytes it produced;
 * Input goes the other way and offers given bytes as a read-only stream for an IFF to parse.
 * Handlers keep their results behind the user pointer or in the list returned by Seen(), which the
 * fixture empties before each test. A FORM's handler calls parse() itself to walk the children,
 * usually after registering handlers for them, so nesting in the file becomes recursion in the
 * handlers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"

namespace {

// A memory stream over a copy of `bytes`, named for the reports.
struct Input {
    // Both branches end in read mode with a name. The name matters to tests that look for it in a
    // report, such as 'bad.pmx'.
    explicit Input(const std::vector<uint8_t>& bytes, const char* name = "test.pmx") : data(bytes)
    {
        // An empty file: an empty owned stream.
        if (data.empty())
            stream.Open(0);
        else
            stream.Attach(data.data(), static_cast<uint32_t>(data.size()), false, SM_Read);
        // The qualified call picks the ByteStream version even if RamStream has one of its own.
        stream.ByteStream::SetStreamMode(SM_Read);
        stream.SetStreamName(name);
    }
    // Declared before the stream, so it is filled before the constructor attaches its buffer and
    // is destroyed after the stream. Resizing it later could move the buffer away from under the
    // stream.
    std::vector<uint8_t> data;
    RamStream stream;
};

// Returns a copy of the buffer, so the result outlives the local stream. push() is told no size,
// so the function passed in should pop what it pushed before it returns. An ASSERT inside that
// function leaves only the function; the copy is still made and compared.
std::vector<uint8_t> Written(const std::function<void(IFF&)>& write)
{
    RamStream out;
    out.Open(0);
    IFF iff;
    iff.attach(&out);
    write(iff);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLen());
}

// Big-endian, as chunk ids, sizes and versions are stored: Be(15) is 00 00 00 0F. String lengths
// inside payloads are little-endian and are written out byte by byte instead.
std::vector<uint8_t> Be(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Takes exactly four characters and the terminator; a literal of another length does not compile.
// Going through Be puts the characters in the file in reading order, the first one being the id's
// top byte.
std::vector<uint8_t> Id(const char (&id)[5]) { return Be(IFF_ID(id)); }

// What handlers saw, in order: "id/type/size".
std::vector<std::string>& Seen()
{
    // Shared by the handlers because plain functions and lambdas without captures have nowhere
    // else to keep a result. A test that parses twice has to clear it in between.
    static std::vector<std::string> seen;
    return seen;
}

std::string Describe(IFFChunk* chunk)
{
    // The id's top byte is the first character; the closing 0 makes the four bytes a C string.
    const char text[5] = {char(chunk->id >> 24), char(chunk->id >> 16), char(chunk->id >> 8), char(chunk->id), 0};
    const char* type = chunk->type == IFF_FORM ? "FORM" : chunk->type == IFF_NRML ? "NRML" : "plain";
    return std::string(text) + "/" + type + "/" + std::to_string(chunk->size);
}

int Record(IFF*, IFFChunk* chunk, void*, void*)
{
    Seen().push_back(Describe(chunk));
    // Zero lets the walk go on to the next chunk; another value would end it, as
    // HandlerResultStopsItsLevel shows.
    return 0;
}

int RecordForm(IFF* iff, IFFChunk* chunk, void*, void*)
{
    Seen().push_back(Describe(chunk));
    // These registrations serve the form's own children, so they must come before the nested
    // parse(). Registering itself for TEST lets forms nest to further levels.
    iff->addHandler(IFF_ID("DATA"), Record, nullptr, nullptr, 0);
    iff->addHandler(IFF_ID("TEST"), IFF_FORM, RecordForm, nullptr, nullptr, 0);
    // Passing the nested result on means that a child's non-zero result also stops the level
    // above.
    return iff->parse();
}

class IFFTest : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Seen().clear();
    }
};

// The form's size counts what follows its own 8-byte header: 4 for TEST, 8 for the DATA header and
// 3 of payload make 15, and 8 + 15 = 23 bytes in total. No padding follows the odd-sized payload.
const std::vector<uint8_t> kGoldenForm = Cat({Id("FORM"), Be(15), Id("TEST"), Id("DATA"), Be(3), {0xA1, 0xB2, 0xC3}});

TEST_F(IFFTest, FormOfOneChunkIs23Bytes)
{
    const std::vector<uint8_t> bytes = Written([](IFF& iff) {
        ASSERT_NE(iff.push(IFF_FORM, IFF_ID("TEST")), nullptr);
        ASSERT_NE(iff.push(IFF_ID("DATA")), nullptr);
        uint8_t payload[3] = {0xA1, 0xB2, 0xC3};
        // The arguments after the pointer are the element count and the element size, then whether
        // to swap bytes.
        ASSERT_TRUE(iff.write(payload, 1, 3, false));
        ASSERT_TRUE(iff.pop());
        ASSERT_TRUE(iff.pop());
        EXPECT_FALSE(iff.pop()) << "nothing left open";
    });
    EXPECT_EQ(bytes, kGoldenForm);
}

TEST_F(IFFTest, ParsingTheFormVisitsItsChild)
{
    Input in(kGoldenForm);
    IFF iff;
    ASSERT_TRUE(iff.attach(&in.stream));
    iff.addHandler(IFF_ID("TEST"), IFF_FORM, RecordForm, nullptr, nullptr, 1);
    EXPECT_EQ(iff.parse(), 0);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"TEST/FORM/15", "DATA/plain/3"}));
    // The walk leaves the stream at the form's end, 8 + 15, although Record never read the
    // payload.
    EXPECT_EQ(in.stream.GetPos(), 23u);
}

TEST_F(IFFTest, VersionedChunk)
{
    const std::vector<uint8_t> bytes = Written([](IFF& iff) {
        iff.push(IFF_FORM, IFF_ID("MESH"));
        iff.push(IFF_NRML, IFF_ID("STAT"), 1001);
        uint32_t payload = 0x04030201;
        iff.write(&payload, 1, 4, false);
        iff.pop();
        iff.pop();
    });
    // A NRML chunk stores its id and version inside its counted size: 4 + 4 + 4 of payload = 12.
    // The form then holds 4 + 8 + 12 = 24.
    EXPECT_EQ(bytes, Cat({Id("FORM"), Be(24), Id("MESH"), Id("NRML"), Be(12), Id("STAT"), Be(1001), {1, 2, 3, 4}}));

    // Inside this test the name hides the function Seen(), so the handlers below report through
    // the user pointer.
    struct Seen {
        uint32_t version = 0;
        uint32_t payload = 0;
        int plainCalls = 0;
    } seen;
    Input in(bytes);
    IFF iff;
    iff.attach(&in.stream);
    iff.addHandler(
        IFF_ID("MESH"), IFF_FORM,
        [](IFF* f, IFFChunk*, void* user, void*) {
            f->addHandler(
                IFF_ID("STAT"), IFF_NRML,
                [](IFF*, IFFChunk* chunk, void* u, void*) {
                    auto* s = static_cast<Seen*>(u);
                    s->version = chunk->version;
                    chunk->read(&s->payload, 1, 4);
                    return 0;
                },
                user, nullptr, 0);
            // Same id as above but registered as a plain chunk. Lookup goes by id and type
            // together, so the two registrations live side by side and only the NRML one is
            // called.
            f->addHandler(
                IFF_ID("STAT"),
                [](IFF*, IFFChunk*, void* u, void*) {
                    ++static_cast<Seen*>(u)->plainCalls;
                    return 0;
                },
                user, nullptr, 0);
            return f->parse();
        },
        &seen, nullptr, 0);
    EXPECT_EQ(iff.parse(), 0);
    EXPECT_EQ(seen.version, 1001u);
    EXPECT_EQ(seen.payload, 0x04030201u) << "payloads are little-endian";
    EXPECT_EQ(seen.plainCalls, 0) << "a plain handler does not receive a versioned chunk";
}

TEST_F(IFFTest, WalkFollowsSizesWhateverHandlersRead)
{
    // Three top-level chunks; the handler reads nothing, partly or past nothing.
    const std::vector<uint8_t> bytes =
        Cat({Id("AAAA"), Be(5), {1, 2, 3, 4, 5}, Id("BBBB"), Be(0), Id("CCCC"), Be(2), {9, 9}});
    Input in(bytes);
    IFF iff;
    iff.attach(&in.stream);
    iff.addHandler(IFF_ID("AAAA"), Record, nullptr, nullptr, 0);
    iff.addHandler(
        IFF_ID("CCCC"),
        [](IFF*, IFFChunk* chunk, void*, void*) {
            uint8_t one;
            // Reads one byte of two. The size described afterwards is still 2, so reading does not
            // count the chunk's size down.
            chunk->read(&one, 1, 1);
            Seen().push_back(Describe(chunk));
            return 0;
        },
        nullptr, nullptr, 0);
    EXPECT_EQ(iff.parse(), 0);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"AAAA/plain/5", "CCCC/plain/2"})) << "BBBB has no handler";
}

TEST_F(IFFTest, HandlerResultStopsItsLevel)
{
    const std::vector<uint8_t> bytes = Cat({Id("ONE_"), Be(0), Id("TWO_"), Be(1), {0}, Id("THRE"), Be(0)});
    Input in(bytes);
    IFF iff;
    iff.attach(&in.stream);
    iff.addHandler(IFF_ID("ONE_"), Record, nullptr, nullptr, 0);
    iff.addHandler(
        IFF_ID("TWO_"),
        [](IFF*, IFFChunk* chunk, void*, void*) {
            Seen().push_back(Describe(chunk));
            return 5;
        },
        nullptr, nullptr, 0);
    iff.addHandler(IFF_ID("THRE"), Record, nullptr, nullptr, 0);
    // The value 5 comes back unchanged from parse(), and THRE after it is never visited.
    EXPECT_EQ(iff.parse(), 5);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"ONE_/plain/0", "TWO_/plain/1"}));
}

TEST_F(IFFTest, EmptyFormAndDefaultHandler)
{
    // A form of size 4 holds its type id and no children, so the nested parse() has nothing to
    // walk and returns 0.
    const std::vector<uint8_t> bytes = Cat({Id("FORM"), Be(4), Id("NONE"), Id("ODD_"), Be(1), {7}});
    Input in(bytes);
    IFF iff;
    iff.attach(&in.stream);
    // Starts at -1 so that the 0 expected below can only come from the nested parse().
    int nested = -1;
    iff.addHandler(
        IFF_ID("NONE"), IFF_FORM,
        [](IFF* f, IFFChunk*, void* u, void*) {
            *static_cast<int*>(u) = f->parse();
            Seen().push_back("nested done");
            return 0;
        },
        &nested, nullptr, 0);
    iff.setDefaultHandler(Record, nullptr, nullptr);
    EXPECT_EQ(iff.parse(), 0);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"nested done", "ODD_/plain/1"}));

    // The default handler goes with the end of the top-level walk.
    in.stream.SetPos(0);
    Seen().clear();
    iff.parse();
    // ODD_ is now passed over, while the handler registered for NONE is still in place and runs
    // again.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"nested done"}));
}

TEST_F(IFFTest, RegisteringTwiceKeepsOneNode)
{
    const std::vector<uint8_t> bytes = Cat({Id("VERS"), Be(0)});
    Input in(bytes);
    IFF iff;
    iff.attach(&in.stream);
    int first = 0, second = 0;
    auto count = [](IFF*, IFFChunk*, void* u, void*) {
        ++*static_cast<int*>(u);
        return 0;
    };
    iff.addHandler(IFF_ID("VERS"), count, &first, nullptr, 0);
    iff.parse();
    // Same id and type, so this replaces the first registration: the user pointer becomes &second
    // and the minimum 2. Were the old node kept as well, first would reach 2; were the old count
    // kept, it would reach 2 and nothing would be reported.
    iff.addHandler(IFF_ID("VERS"), count, &second, nullptr, 2);
    in.stream.SetPos(0);
    ExpectFatal();
    iff.parse();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Count reset to 0 by the second registration, called once since: below its minimum of 2.
    EXPECT_TRUE(Reported("Found 1 < 2 'VERS' chunks in 'test.pmx'."));
}

TEST_F(IFFTest, MissingRequiredChunkIsReported)
{
    Input in(kGoldenForm, "meshes:fighter.pmx");
    IFF iff;
    iff.attach(&in.stream);
    iff.addHandler(
        IFF_ID("TEST"), IFF_FORM,
        [](IFF* f, IFFChunk*, void*, void*) {
            // The last argument is the minimum number of such chunks at this level. The form holds
            // only DATA, so the count is still 0 when the nested walk ends.
            f->addHandler(IFF_ID("VERS"), Record, nullptr, nullptr, 1);
            return f->parse();
        },
        nullptr, nullptr, 0);
    ExpectFatal();
    // An unmet minimum is reported but does not change the result, which stays 0.
    EXPECT_EQ(iff.parse(), 0);
    EXPECT_EQ(FatalCount(), 1);
    EXPECT_TRUE(Reported("Found 0 < 1 'VERS' chunks in 'meshes:fighter.pmx'.")) << AllReports();
}

TEST_F(IFFTest, WritingNeedsAWritableStreamAndAForm)
{
    RamStream out;
    out.Open(0);
    IFF iff;
    EXPECT_EQ(iff.push(IFF_FORM, IFF_ID("TEST")), nullptr) << "no stream";
    iff.attach(&out);
    // Also shows that the failed push above left no form open.
    EXPECT_EQ(iff.push(IFF_ID("DATA")), nullptr) << "a plain chunk needs a FORM around it";
    EXPECT_EQ(iff.push(IFF_NRML, IFF_ID("DATA"), 1), nullptr);

    Input in(kGoldenForm);
    IFF reader;
    reader.attach(&in.stream);
    // Input's stream is in read mode, so push is refused and there is nothing for pop to close.
    EXPECT_EQ(reader.push(IFF_FORM, IFF_ID("TEST")), nullptr);
    EXPECT_FALSE(reader.pop());
    EXPECT_FALSE(iff.attach(nullptr));
}

TEST_F(IFFTest, SwapReversesElements)
{
    IFF iff;
    uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // One element of eight bytes is reversed as a whole; two elements of two bytes below are each
    // reversed in place.
    iff.swap(eight, 1, 8);
    EXPECT_EQ(std::vector<uint8_t>(eight, eight + 8), (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    uint8_t shorts[4] = {1, 2, 3, 4};
    iff.swap(shorts, 2, 2);
    EXPECT_EQ(std::vector<uint8_t>(shorts, shorts + 4), (std::vector<uint8_t>{2, 1, 4, 3}));
    uint8_t three[3] = {1, 2, 3};
    iff.swap(three, 1, 3);
    EXPECT_EQ(three[0], 1) << "other sizes are left alone";
}

TEST_F(IFFTest, WriteWithSwapLeavesTheCallersData)
{
    uint32_t value = 0x11223344;
    const std::vector<uint8_t> bytes = Written([&value](IFF& iff) {
        iff.push(IFF_FORM, IFF_ID("TEST"));
        // Written straight into the form, without a chunk around it, so these are the last four
        // bytes. On a little-endian machine the value lies in memory as 44 33 22 11 and the swap
        // turns it into 11 22 33 44.
        iff.write(&value, 1, 4, true);
        iff.pop();
    });
    EXPECT_EQ(value, 0x11223344u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), Be(0x11223344));
}

TEST_F(IFFTest, PayloadStringsAndBooleans)
{
    const std::vector<uint8_t> bytes = Written([](IFF& iff) {
        iff.push(IFF_FORM, IFF_ID("TEST"));
        IFFChunk* chunk = iff.push(IFF_ID("STRS"));
        chunk->write(std::string("carrier"));
        chunk->write(true);
        chunk->write(false);
        chunk->write(std::string(2000, 'x'));
        chunk->write(std::string("hello"));
        chunk->write(std::string("hi"));
        iff.pop();
        iff.pop();
    });
    // Offset 20 is past FORM, its size, TEST, STRS and its size, 4 bytes each. The 13 bytes
    // compared are a 4-byte length, 7 characters and 2 booleans; the string has no terminator,
    // since FF for true follows directly.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.begin() + 33),
              Cat({{7, 0, 0, 0}, FileIOTest::Bytes("carrier"), {0xFF, 0x00}}));

    // The booleans start as the opposite of what is expected and small without a terminator, so a
    // read that stores nothing is noticed.
    struct Read {
        std::string first, large;
        bool yes = false, no = true;
        char* owned = nullptr;
        char small[3] = {'z', 'z', 'z'};
        bool smallResult = true;
    } got;
    Input in(bytes);
    IFF iff;
    iff.attach(&in.stream);
    iff.addHandler(
        IFF_ID("TEST"), IFF_FORM,
        [](IFF* f, IFFChunk*, void* u, void*) {
            f->addHandler(
                IFF_ID("STRS"),
                [](IFF*, IFFChunk* chunk, void* u2, void*) {
                    auto* r = static_cast<Read*>(u2);
                    // The payload carries no type marks, so the reads must follow the order of the
                    // writes exactly.
                    EXPECT_TRUE(chunk->read(r->first));
                    EXPECT_TRUE(chunk->read(r->yes));
                    EXPECT_TRUE(chunk->read(r->no));
                    EXPECT_TRUE(chunk->read(r->large));
                    EXPECT_TRUE(chunk->read(&r->owned));
                    r->smallResult = chunk->read(3, r->small);
                    return 0;
                },
                u, nullptr, 0);
            return f->parse();
        },
        &got, nullptr, 0);
    iff.parse();
    EXPECT_EQ(got.first, "carrier");
    EXPECT_TRUE(got.yes);
    EXPECT_FALSE(got.no);
    EXPECT_EQ(got.large, std::string(2000, 'x'));
    ASSERT_NE(got.owned, nullptr);
    EXPECT_STREQ(got.owned, "hello");
    // read(char**) hands over an array that the caller must release with delete[].
    delete[] got.owned;
    EXPECT_TRUE(got.smallResult) << "two characters and a terminator fit three";
    EXPECT_STREQ(got.small, "hi");
}

TEST_F(IFFTest, StringLongerThanTheBuffer)
{
    const std::vector<uint8_t> bytes = Cat({Id("STRS"), Be(9), {5, 0, 0, 0}, FileIOTest::Bytes("hello")});
    Input in(bytes);
    IFF iff;
    iff.attach(&in.stream);
    char small[3] = {'z', 'z', 'z'};
    iff.addHandler(
        IFF_ID("STRS"),
        [](IFF*, IFFChunk* chunk, void* u, void*) {
            // Five characters and a terminator do not fit three bytes. The read fails and leaves
            // an empty string: only the first byte is set, the others keep their 'z'.
            EXPECT_FALSE(chunk->read(3, static_cast<char*>(u)));
            return 0;
        },
        small, nullptr, 0);
    ExpectFatal();
    iff.parse();
    EXPECT_TRUE(Reported("Trying to read string of length 5 into buffer of length 3")) << AllReports();
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(small[1], 'z');
}

TEST_F(IFFTest, LyingStringLengthsAllocateNothing)
{
    // The length reads as 0xFFFFFFF0, though only 4 of the chunk's 8 bytes are left after it.
    const std::vector<uint8_t> bytes = Cat({Id("STRS"), Be(8), {0xF0, 0xFF, 0xFF, 0xFF}, {'a', 'b', 'c', 'd'}});
    for (int variant = 0; variant < 2; ++variant) {
        Input in(bytes);
        IFF iff;
        iff.attach(&in.stream);
        iff.addHandler(
            IFF_ID("STRS"),
            [](IFF*, IFFChunk* chunk, void* u, void*) {
                if (*static_cast<int*>(u) == 0) {
                    // A non-null start value, never dereferenced, so that the null expected below
                    // proves the failed read cleared the pointer. The std::string overload instead
                    // leaves its target as it was.
                    char* text = reinterpret_cast<char*>(1);
                    EXPECT_FALSE(chunk->read(&text));
                    EXPECT_EQ(text, nullptr);
                } else {
                    std::string text = "kept";
                    EXPECT_FALSE(chunk->read(text));
                    EXPECT_EQ(text, "kept");
                }
                return 0;
            },
            &variant, nullptr, 0);
        ExpectFatal();
        iff.parse();
    }
    EXPECT_TRUE(Reported("Can't read string of length")) << AllReports();
}

// --- damaged files -------------------------------------------------------------------------------

TEST_F(IFFTest, DamagedFilesEndTheWalk)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* report;  // expected in a fatal report; null: none
    };
    // Cut just before the payload: the form claims to end at 8 + 15 = 23, but the file has 20
    // bytes.
    std::vector<uint8_t> truncated(kGoldenForm.begin(), kGoldenForm.begin() + 20);
    // A size of 0xFFFFFFF8 added to the payload's start at 8 gives 0 in 32 bits, which would send
    // a walk back to the same header. The child past its form ends at byte 30 while the form ends
    // at 20; the file has 38 bytes, so only a check against the group can catch it. Stray bytes
    // are fewer than the 8 of a header.
    const Case cases[] = {
        {"truncated form", truncated, "runs past the end of 'bad.pmx'"},
        {"oversized chunk", Cat({Id("DATA"), Be(0xFFFFFFF8), {1, 2, 3}}), "runs past the end of 'bad.pmx'"},
        {"size wraps to the header", Cat({Id("DATA"), Be(0xFFFFFFF8)}), "runs past the end of 'bad.pmx'"},
        {"child past its form",
         Cat({Id("FORM"), Be(12), Id("TEST"), Id("DATA"), Be(10), std::vector<uint8_t>(10, 0), Id("DATA"), Be(0)}),
         "past the end of its group in 'bad.pmx'"},
        {"form too short for its id", Cat({Id("FORM"), Be(0), Id("TEST")}), "past the end of its group"},
        {"stray bytes", Cat({Id("DATA"), Be(0), {1, 2, 3}}), "stray bytes"},
        {"header cut short", Cat({Id("DATA"), Be(0), {'D', 'A', 'T', 'A', 0, 0}}), "stray bytes"},
        {"empty file", {}, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a report from an earlier one cannot satisfy the check
        // below.
        FileIOTest::Reports().clear();
        Seen().clear();
        Input in(c.bytes, "bad.pmx");
        IFF iff;
        iff.attach(&in.stream);
        iff.addHandler(IFF_ID("TEST"), IFF_FORM, RecordForm, nullptr, nullptr, 0);
        iff.addHandler(IFF_ID("DATA"), Record, nullptr, nullptr, 0);
        ExpectFatal();
        // Damage shows in the reports, not in the result: the walk ends with 0.
        EXPECT_EQ(iff.parse(), 0) << c.what;
        // An upper bound on handler calls, to catch a walk that visits the same bytes repeatedly.
        EXPECT_LE(Seen().size(), 4u) << c.what;
        if (c.report != nullptr) {
            EXPECT_TRUE(Reported(c.report)) << c.what << ":\n" << AllReports();
        }
        else
            EXPECT_EQ(FatalCount(), 0) << c.what;
    }
}

TEST_F(IFFTest, RemainAndSkipStayInsideTheChunk)
{
    const std::vector<uint8_t> bytes = Cat({Id("DATA"), Be(6), {1, 2, 3, 4, 5, 6}, Id("NEXT"), Be(0)});
    Input in(bytes);
    IFF iff;
    iff.attach(&in.stream);
    EXPECT_EQ(iff.chunkRemain(), static_cast<int>(bytes.size())) << "at the top, the rest of the stream";
    iff.addHandler(
        IFF_ID("DATA"),
        [](IFF* f, IFFChunk*, void*, void*) {
            EXPECT_EQ(f->chunkRemain(), 6);
            f->skip(2);
            EXPECT_EQ(f->chunkRemain(), 4);
            // Skipping stops at the chunk's end: 8 bytes of header and 6 of payload give position
            // 14, where NEXT begins.
            f->skip(100);
            EXPECT_EQ(f->chunkRemain(), 0);
            EXPECT_EQ(f->getPosition(), 14u);
            return 0;
        },
        nullptr, nullptr, 0);
    iff.addHandler(IFF_ID("NEXT"), Record, nullptr, nullptr, 0);
    iff.parse();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"NEXT/plain/0"}));
    // With no stream attached, the position is all ones and nothing remains.
    IFF none;
    EXPECT_EQ(none.getPosition(), 0xFFFFFFFFu);
    EXPECT_EQ(none.chunkRemain(), 0);
}

TEST_F(IFFTest, LoadAndSaveAWholeFile)
{
    const std::vector<uint8_t> bytes = Written([](IFF& iff) {
        iff.push(IFF_FORM, IFF_ID("MESH"));
        iff.push(IFF_NRML, IFF_ID("STAT"), 7);
        iff.write(const_cast<char*>("abcd"), 1, 4, false);
        iff.pop();
        iff.push(IFF_ID("DATA"));
        iff.write(const_cast<char*>("xyz"), 1, 3, false);
        iff.pop();
        iff.pop();
    });
    Input in(bytes);
    IFF reader;
    reader.attach(&in.stream);
    // The caller owns the list that load() returns.
    std::unique_ptr<IFF::ChunkList> list(reader.load());
    ASSERT_NE(list, nullptr);
    // The list is flat and in file order: the form first, then its two children. A versioned
    // chunk's data leaves out the id and version, which have fields of their own.
    ASSERT_EQ(list->chunks.size(), 3u);
    auto it = list->chunks.begin();
    EXPECT_EQ((*it)->type, IFF_FORM);
    ++it;
    EXPECT_EQ((*it)->type, IFF_NRML);
    EXPECT_EQ((*it)->version, 7u);
    EXPECT_EQ((*it)->data, FileIOTest::Bytes("abcd"));
    ++it;
    EXPECT_EQ((*it)->id, IFF_ID("DATA"));
    EXPECT_EQ((*it)->data, FileIOTest::Bytes("xyz"));

    // Saving has to work out the nesting and sizes from the flat list, so equal bytes show that
    // loading kept what is needed for both.
    const std::vector<uint8_t> again = Written([&list](IFF& iff) { EXPECT_EQ(iff.save(list.get()), 0); });
    EXPECT_EQ(again, bytes);
}

}  // namespace
