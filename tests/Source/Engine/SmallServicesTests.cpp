// MD5 digests, the address-to-id mapper, orientations from a heading, interface rectangles and the
// interfaces' set-up, each against worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Source/Engine/Address2UdwordMapper.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/SetupInterfaces.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/WindowManage.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Compares small engine services with results fixed by a standard or worked out on paper. Most
// tests walk a table of inputs and expected results, so a new case is usually a new row, and Hex
// turns a digest into text that a table can hold. The last test is different: it drives core
// input, the cursor and the region tree, which are shared by the whole process, so it has to start
// them in order and shut them down again.
std::string Hex(const MD5Hash& hash)
{
    unsigned char digest[16];
    hash.GetValue(digest);
    std::string text;
    char pair[3];
    for (unsigned char byte : digest) {
        // Two digits and the terminating null fill the three characters of pair. The padding keeps
        // a leading zero, so 0x0a becomes "0a" and a digest is 32 characters long whatever its
        // bytes are.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

TEST(MD5HashTest, DigestsOfTheStandardsTestSuite)
{
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        MD5Hash hash;
        EXPECT_FALSE(hash.IsValid());
        EXPECT_EQ(Hex(hash), "00000000000000000000000000000000");
        // Fed in two parts: the running state carries over.
        const std::string text = c.text;
        // The half rounds down and the second call takes the rest: "abc" is fed as 1 and 2 bytes,
        // "a" as 0 and 1, and the empty text as two empty updates. The 80 characters go in as 40
        // and 40, so the second part crosses MD5's 64-byte block boundary.
        hash.Update(text.data(), static_cast<unsigned>(text.size() / 2));
        hash.Update(text.data() + text.size() / 2, static_cast<unsigned>(text.size() - text.size() / 2));
        hash.Finish();
        EXPECT_TRUE(hash.IsValid());
        EXPECT_EQ(Hex(hash), c.digest) << '"' << c.text << '"';
    }
    const unsigned char stored[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // A hash built from sixteen stored bytes is valid at once, with no Finish, and gives the bytes
    // back in the same order.
    const MD5Hash given(stored);
    EXPECT_TRUE(given.IsValid());
    EXPECT_EQ(Hex(given), "0102030405060708090a0b0c0d0e0f10");
}

TEST(Address2UdwordMapperTest, AGenerationHidesEarlierEntriesUntilTheyAreAddedAgain)
{
    Address2UdwordMapper mapper(4);
    int a = 0;
    int b = 0;
    unsigned value = 0;
    EXPECT_TRUE(mapper.add(&a, 10));
    EXPECT_TRUE(mapper.add(&b, 20));
    // False from add means that no new entry was made, not that the call failed: the value under
    // the address is now 11.
    EXPECT_FALSE(mapper.add(&a, 11)) << "present: replaced";
    EXPECT_TRUE(mapper.lookup(&a, &value));
    EXPECT_EQ(value, 11u);
    // This starts a new generation. Both entries stay in place, but lookup passes over them
    // because they belong to the earlier one.
    mapper.update(99);
    EXPECT_FALSE(mapper.lookup(&a, &value));
    EXPECT_FALSE(mapper.lookup(&b, &value));
    EXPECT_EQ(mapper.size(), 2u) << "nothing is cleared";
    EXPECT_FALSE(mapper.add(&a, 12)) << "the entry is reused";
    EXPECT_TRUE(mapper.lookup(&a, &value));
    EXPECT_EQ(value, 12u);
    // Adding an address again revives that entry alone; b still belongs to the old generation. The
    // size of 2 therefore counts hidden entries as well as visible ones.
    EXPECT_FALSE(mapper.lookup(&b, &value));
    EXPECT_EQ(mapper.size(), 2u);
}

// The tolerance is an absolute distance, which suits the unit-length rows compared here; rounding
// in the square root and the normalising rules out exact equality.
bool Near(const vector3& a, const vector3& b) { return (a - b).length() < 1e-6f; }

TEST(PhysCoordSysTest, OrientationsFromAHeading)
{
    struct Case {
        vector3 heading;
        vector3 right, up, forward;
    };
    const float s = 1.0f / std::sqrt(2.0f);
    // Worked by hand: right = unit((0, 1, 0) x h), up = unit(h x right).
    const Case cases[] = {
        {vector3(0, 0, 5), vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1)},
        {vector3(3, 0, 0), vector3(0, 0, -1), vector3(0, 1, 0), vector3(1, 0, 0)},
        {vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1)},
        {vector3(1, 0, 1), vector3(s, 0, -s), vector3(0, 1, 0), vector3(s, 0, s)},
    };
    for (const Case& c : cases) {
        matrix3 m;
        // The rows come out as right, up, forward. For (3, 0, 0), (0, 1, 0) x h is (0, 0, -3),
        // which normalises to (0, 0, -1), and h x right gives up as (0, 1, 0). The zero heading is
        // expected to give the identity rows.
        physCreateCoordSysFromHeading(m, c.heading);
        EXPECT_TRUE(Near(m.GetRow(0), c.right)) << c.heading.x << "," << c.heading.y << "," << c.heading.z;
        EXPECT_TRUE(Near(m.GetRow(1), c.up));
        EXPECT_TRUE(Near(m.GetRow(2), c.forward));
    }
    // Straight up: the guess moves off the heading, so up is perpendicular to it, not zero.
    matrix3 up;
    // Crossing (0, 1, 0) with itself would give zero. The checks ask for a unit up and for right
    // angles to the heading, and leave open which way up points.
    physCreateCoordSysFromHeading(up, vector3(0, 1, 0));
    EXPECT_EQ(up.GetRow(2), vector3(0, 1, 0));
    EXPECT_NEAR(up.GetRow(1).length(), 1.0f, 1e-6f);
    EXPECT_NEAR(dot(up.GetRow(1), up.GetRow(2)), 0.0f, 1e-6f);
    EXPECT_NEAR(dot(up.GetRow(0), up.GetRow(2)), 0.0f, 1e-6f);

    matrix3 given;
    // Neither input is normalised, so rows 1 and 2 keep their lengths of 3 and 2. Just the right
    // row is made a unit vector: (0, 3, 0) x (0, 0, 2) is (6, 0, 0), giving (1, 0, 0).
    physCreateCoordSysFromHeadingAndUp(given, vector3(0, 0, 2), vector3(0, 3, 0));
    EXPECT_TRUE(Near(given.GetRow(0), vector3(1, 0, 0)));
    EXPECT_EQ(given.GetRow(1), vector3(0, 3, 0)) << "kept as given";
    EXPECT_EQ(given.GetRow(2), vector3(0, 0, 2));
    physCreateCoordSysFromHeadingAndUp(given, vector3(0, 1, 0), vector3(0, 1, 0));
    EXPECT_EQ(given.GetRow(0), vector3(0, 0, 1)) << "a zero cross product normalises to (0, 0, 1)";
}

TEST(PrimRectTest, IntersectionsAndUnions)
{
    struct Case {
        PrimRectangle a, b, overlap, both;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 5, 10}, {10, 0, 0, 10}, {0, 0, 15, 10}},  // touching along an edge
        {{0, 0, 4, 4}, {10, 20, 2, 2}, {4, 4, 0, 0}, {0, 0, 12, 22}},      // apart: at the nearer edges
        {{2, 2, 2, 2}, {0, 0, 10, 10}, {2, 2, 2, 2}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        PrimRectangle out;
        // The last two numbers are width and height, not a far corner. In the first row the right
        // edges lie at 10 and 15, so the overlap runs from 5 to 10 and is 5 wide, while the union
        // reaches 15. Rectangles that are apart give a size of zero, never a negative one.
        primRectIntersect(c.a, c.b, out);
        EXPECT_EQ(std::vector<float>({out.x, out.y, out.width, out.height}),
                  std::vector<float>({c.overlap.x, c.overlap.y, c.overlap.width, c.overlap.height}));
        primRectUnion(c.a, c.b, out);
        EXPECT_EQ(std::vector<float>({out.x, out.y, out.width, out.height}),
                  std::vector<float>({c.both.x, c.both.y, c.both.width, c.both.height}));
    }
}


// Core input's mouse keys reach the region tree: a left press over a region is delivered to it
// by the walk the region callback runs.
uint32_t gPresses = 0;
uint32_t CountPress(region*, void*, void*, int32_t status, int32_t, int32_t)
{
    if (status == int32_t(RegionEvent::PressLeft))
        ++gPresses;
    return 0;
}

TEST(SetupInterfacesTest, TheRegionTreeHearsCoreInputsMouseKeys)
{
    EXPECT_TRUE(setupInterfaces()) << "without core input";
    QvTest::FakeWindow window;
    CmdLine::Shutdown();
    CoreInput::startup();
    CoreInput* input = CoreInput::i();
    input->Update(true);
    // The second call comes once core input exists and before the region tree starts; the press
    // further down is expected to travel through what is set up here.
    EXPECT_TRUE(setupInterfaces());
    ASSERT_TRUE(regStartup());
    region* r = regChildAlloc(nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0, RegionEvent::PressLeft, "R", false);
    regFunctionSet(r, CountPress);
    LRESULT result = 0;
    int ids[] = {0, 100, 101, 102, 103, -1};
    const uintptr_t mouseMove = 0x0200, leftButtonDown = 0x0201;  // at (3, 4)
    void* move[] = {&result, nullptr, reinterpret_cast<void*>(mouseMove), nullptr,
                    reinterpret_cast<void*>(uintptr_t(0x00040003))};
    // The move comes first, and the update and the cached frame position follow it, so that the
    // cursor is at (3, 4) before the button goes down. The packed value holds x in its low 16 bits
    // and y in the high ones.
    input->DeviceProcCall(-1, "w32Msg", ids, move);
    input->Update(true);
    Cursor::cacheFramePos();
    // Cleared after the move, so the count covers the button message alone.
    gPresses = 0;
    void* values[] = {&result, nullptr, reinterpret_cast<void*>(leftButtonDown), reinterpret_cast<void*>(1),
                      reinterpret_cast<void*>(uintptr_t(0x00040003))};
    input->DeviceProcCall(-1, "w32Msg", ids, values);
    EXPECT_EQ(gPresses, 1u);
    regShutdown();
    CoreInput::shutdown();
}

}  // namespace
