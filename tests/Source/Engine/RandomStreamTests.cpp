// The random streams: the generator against its worked values and a modular oracle, seeding, the
// 18-stream set with its saved form and its restore, the time seed, and draws scaled to indices.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// Every call moves the stream on by count draws, so comparing two runs of one stream needs a reset
// or a reseed in between.
std::vector<uint32_t> Draw(RandomStream& stream, int count)
{
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(stream.hashRandom());
    return values;
}

// The order is the three lags, the carry and the congruential state, as parametersSet takes them.
// Reading the state does not advance the stream.
std::vector<uint32_t> State(const RandomStream& stream)
{
    uint32_t w[5];
    stream.parametersGet(&w[0], &w[1], &w[2], &w[3], &w[4]);
    return {w[0], w[1], w[2], w[3], w[4]};
}

// The generator as mathematics: subtract-with-borrow modulo b = 2^32 - 18 with lags 3 and 2 (a
// difference at or below zero borrows b), plus a congruential generator modulo 2^32, in 64-bit
// arithmetic.
struct Oracle {
    int64_t lag[3];
    int64_t carry;
    uint64_t lcg;

    uint32_t next()
    {
        const int64_t b = 4294967296LL - 18;
        // With lags 5, 5, 5, carry 0 and congruential state 1, the difference is 0, so b is
        // borrowed and r becomes 4294967278. The congruential step gives 1013973312, and the sum
        // wraps to 1013973294.
        const int64_t d = lag[1] - (lag[0] + carry) % 4294967296LL;
        int64_t r;
        if (d <= 0) {
            // The difference can be as low as -(2^32 - 1), which leaves -17 after b is added. C++
            // % keeps the sign of its left operand, so 2^32 is added before the second reduction.
            r = ((d + b) % 4294967296LL + 4294967296LL) % 4294967296LL;
            carry = 1;
        } else {
            r = d;
            carry = 0;
        }
        // The shift runs from the oldest lag to the newest and comes after d is taken; in another
        // order a lag would be overwritten before it is used.
        lag[0] = lag[1];
        lag[1] = lag[2];
        lag[2] = r;
        lcg = (lcg * 69069u + 1013904243u) % 4294967296ull;
        return static_cast<uint32_t>((lcg + static_cast<uint64_t>(r)) % 4294967296ull);
    }
};

// The Windows-compatible generator, written out.
std::vector<uint32_t> WindowsRand(uint32_t seed, int count)
{
    std::vector<uint32_t> values;
    uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        // Unsigned overflow does the reduction modulo 2^32. Seed 0 gives the state 2531011, whose
        // upper half is 38, the first value.
        state = state * 214013u + 2531011u;
        values.push_back((state >> 16) & 0x7FFF);
    }
    return values;
}

// The registry and the application's set of streams.
class StreamSetTest : public ::testing::Test {
protected:
    // The registry starts first because the set is entered there as "gamerandom"; the destructor
    // undoes the two steps in reverse.
    StreamSetTest()
    {
        NamedInterfaceImpl::startup();
        initAllRandomStreams();
    }
    ~StreamSetTest() override
    {
        shutdownAllRandomStreams();
        NamedInterfaceImpl::shutdown();
    }
    SimKit::Diagnostics diagnostics;
};

std::string SaveStreams(SaveType type)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
    data.beginSaving(type);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a string.
    EXPECT_TRUE(saveAllRandomStreams(&data, type));
    data.endSaving();
    return SimKit::bytesOf(data);
}

// The keys of the "GameRandomStreams" chunk of a hex-text save, each with its data's digit count.
std::vector<std::pair<std::string, size_t>> Rows(const std::string& text)
{
    std::vector<std::pair<std::string, size_t>> rows;
    // The chunk's name stands before and after its rows, so the second occurrence marks where they
    // end.
    size_t pos = text.find("GameRandomStreams:");
    const size_t end = text.find("GameRandomStreams:", pos + 1);
    pos = text.find(':', pos) + 1;
    while (pos < end) {
        const size_t keyStart = text.find_first_not_of(" \r\n", pos);
        const size_t colon = text.find(':', keyStart);
        // After the last row the search for a key runs on to the closing name or finds nothing;
        // both positions are at or past end.
        if (keyStart >= end || colon >= end)
            break;
        const std::string key = text.substr(keyStart, colon - keyStart);
        size_t digits = 0;
        size_t p = colon + 1;
        // Data runs to the next blank or line break, and only hex digits count: two for each byte,
        // so 40 for a stream and 8 for the checksum.
        for (; p < end && text[p] != ' ' && text[p] != '\r' && text[p] != '\n'; ++p)
            digits += std::isxdigit(static_cast<unsigned char>(text[p])) ? 1 : 0;
        rows.emplace_back(key, digits);
        pos = p;
    }
    return rows;
}

}  // namespace

TEST(RandomStreamTest, AFreshOrResetStreamGivesTheWorkedValues)
{
    RandomStream stream(true);
    // By hand, the first difference borrows and gives 0xF6881A1D, the congruential step gives
    // 0x7AE77508, and their sum modulo 2^32 is 0x716F8F25.
    EXPECT_EQ(Draw(stream, 3), (std::vector<uint32_t>{0x716F8F25u, 0xC83F5CCCu, 0xA74AA605u}));
    stream.parametersReset();
    EXPECT_EQ(Draw(stream, 3), (std::vector<uint32_t>{0x716F8F25u, 0xC83F5CCCu, 0xA74AA605u}));
    // The constructor's flag has no part in the starting state: a stream made with false holds the
    // same default words.
    EXPECT_EQ(State(RandomStream(false)), (std::vector<uint32_t>{0x1F123BB5u, 0x159A55E5u, 1613801u, 1u, 0x436CBAE9u}));
}

TEST(RandomStreamTest, TheGeneratorFollowsTheModularOracle)
{
    const uint32_t starts[][5] = {
        {0x1F123BB5u, 0x159A55E5u, 1613801u, 1u, 0x436CBAE9u},  // the default state
        {5, 5, 5, 0, 1},                                           // equal lags: every difference borrows
        {0xFFFFFFFFu, 0, 0xFFFFFFF0u, 1, 0},                      // carry and wrap at the top
        {123, 456, 789, 32767, 42},                                // a fresh seeding's carry
    };
    // These counts show that both branches of the subtraction were taken often; agreement on one
    // branch alone would prove little.
    int borrows = 0;
    int plain = 0;
    for (const auto& start : starts) {
        RandomStream stream(true);
        stream.parametersSet(start[0], start[1], start[2], start[3], start[4]);
        Oracle oracle{{start[0], start[1], start[2]}, start[3], start[4]};
        for (int i = 0; i < 5000; ++i) {
            // Stream and oracle advance in lockstep, so one mismatch would spoil each later
            // comparison; ASSERT stops at the first and prints its step.
            ASSERT_EQ(stream.hashRandom(), oracle.next()) << i;
            uint32_t w[5];
            stream.parametersGet(&w[0], &w[1], &w[2], &w[3], &w[4]);
            (w[3] != 0 ? borrows : plain) += 1;
        }
    }
    EXPECT_GT(borrows, 1000);
    EXPECT_GT(plain, 1000);
}

TEST(RandomStreamTest, SeedingTakesFiveWindowsValuesInOrder)
{
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        RandomStream stream(true);
        stream.seedSet(seed);
        // In the order of State, the values become the three lags, the carry and the congruential
        // state.
        EXPECT_EQ(State(stream), WindowsRand(seed, 5)) << seed;
        // The first draw folds the carry (up to 32767) in and leaves a borrow of 0 or 1.
        stream.hashRandom();
        EXPECT_LE(State(stream)[3], 1u);
    }
}

TEST_F(StreamSetTest, EighteenStreamsTwelveDeterministicAllSeededAlike)
{
    for (int i = 0; i < GameRandomStreams::kStreamCount; ++i)
        EXPECT_EQ(randomStreams->stream(i).isDeterministic(), i < 12) << i;
    // Comparing addresses ties an index to its member: 11 is the last deterministic stream and 17
    // the last of all.
    EXPECT_EQ(&randomStreams->stream(11), &randomStreams->m_syncRandom);
    EXPECT_EQ(&randomStreams->stream(17), &randomStreams->m_diceyRender);
    // A non-zero checksum is planted so that the next check can tell that setAllSeeds clears it.
    randomStreams->m_lastChecksum = 77;
    randomStreams->setAllSeeds(4242);
    EXPECT_EQ(randomStreams->m_lastChecksum, 0u);
    // Stream 0 is drawn once as the reference; the others still stand at their seeded state when
    // they are compared with it.
    const std::vector<uint32_t> first = Draw(randomStreams->stream(0), 10);
    for (int i = 1; i < GameRandomStreams::kStreamCount; ++i)
        EXPECT_EQ(Draw(randomStreams->stream(i), 10), first) << i;
    randomStreams->resetAllSeeds();
    EXPECT_EQ(Draw(randomStreams->stream(5), 1), std::vector<uint32_t>{0x716F8F25u});
}

TEST_F(StreamSetTest, NineteenSavedRowsWithTheChecksumAfterStreamEleven)
{
    const char* const names[19] = {
        "m_diceyDamage",  "m_diceyBattle", "m_diceyStatic",         "m_diceyGame",      "m_diceyCommands",
        "m_diceyWeapon",  "m_diceyMissile", "m_diceyEnt",           "m_diceyAttackStyle", "m_diceyPath",
        "m_diceyLua",     "m_syncRandom",  "m_lastChecksum",        "m_diceyAIPlayer",  "m_diceyParticleStream",
        "m_diceyETG",     "m_diceySound",  "m_diceyTrails",         "m_diceyRender",
    };
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SCOPED_TRACE(type);
        std::vector<std::pair<std::string, size_t>> expected;
        for (int row = 0; row < 19; ++row) {
            // Row 12 is the checksum, so a deterministic save holds 13 rows: streams 0 to 11 and
            // the checksum. From row 13 on, a stream's row is its index plus one.
            if (type == SaveType_Full || row <= 12)
                expected.emplace_back(names[row], row == 12 ? 8 : 40);  // a stream is 20 bytes
        }
        EXPECT_EQ(Rows(SaveStreams(type)), expected);
    }
}

TEST_F(StreamSetTest, ARestoredSetDrawsWhatTheSavedOneWouldHave)
{
    // Different draw counts put the streams at different points, so a restore that swapped two of
    // them would show.
    for (int i = 0; i < GameRandomStreams::kStreamCount; ++i)
        Draw(randomStreams->stream(i), 3 + i);
    randomStreams->m_lastChecksum = 0xABCD;
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    ASSERT_TRUE(saveAllRandomStreams(&data, SaveType_Full));
    data.endSaving();
    // These draws come after the save, so they are the values that the restored set has to repeat.
    std::vector<std::vector<uint32_t>> next;
    for (int i = 0; i < GameRandomStreams::kStreamCount; ++i)
        next.push_back(Draw(randomStreams->stream(i), 5));

    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "streams.sav", SimKit::bytesOf(data));
    GameRandomStreams* old = randomStreams;
    SaveGameData load((dir / "streams.sav").c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(restoreAllRandomStreams(&load));
    EXPECT_EQ(randomStreams->m_lastChecksum, 0xABCDu);
    for (int i = 0; i < GameRandomStreams::kStreamCount; ++i) {
        EXPECT_EQ(Draw(randomStreams->stream(i), 5), next[i]) << i;
        // The 20 saved bytes are the five state words and leave no room for the flag, so it has to
        // come from the new set.
        EXPECT_EQ(randomStreams->stream(i).isDeterministic(), i < 12) << "the flag is the set's own";
    }
    // The old set is gone and the registry names the new one.
    EXPECT_EQ(NamedInterface::i()->interfaceGet("gamerandom"), static_cast<void*>(randomStreams));
    (void)old;
    diagnostics.clear();
    shutdownAllRandomStreams();
    {
        const QvTest::FatalReportsExpected anUnknownNameIsFatal;
        EXPECT_EQ(NamedInterface::i()->interfaceGet("gamerandom"), nullptr);
    }
    // The fixture's destructor shuts the set down again, so one has to exist when the test ends.
    initAllRandomStreams();
}

TEST_F(StreamSetTest, UseRandomSeedSeedsEveryStreamWithTheTime)
{
    resetAllRandomStreamsSeeds();
    EXPECT_EQ(Draw(randomStreams->stream(0), 1), std::vector<uint32_t>{0x716F8F25u}) << "without the option";
    CmdLine::Add("useRandomSeed", "1");
    // The clock may tick during the reset, so it is read on both sides and each second between is
    // tried as the seed.
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    resetAllRandomStreamsSeeds();
    const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
    // The option is global and is removed before the checks, so it does not reach later tests.
    CmdLine::Remove("useRandomSeed");
    bool matched = false;
    for (uint32_t t = before; t <= after && !matched; ++t)
        matched = State(randomStreams->stream(7)) == WindowsRand(t, 5);
    EXPECT_TRUE(matched);
    EXPECT_EQ(State(randomStreams->stream(0)), State(randomStreams->stream(17)));
}

// A draw × 2^-32 in single precision is 1.0 for the top 128 values; scaled to an index it is
// clamped to the last one.
TEST(RandomScaleTest, TheTopDrawsRoundToOneAndIndicesStayInRange)
{
    // At this size floats lie 256 apart. 0xFFFFFF7F rounds down to 0xFFFFFF00, while 0xFFFFFF80
    // lies halfway and goes to the even neighbour, 2^32.
    EXPECT_LT(randomUnit(0xFFFFFF7Fu), 1.0f);
    // The loop ends when v wraps from 0xFFFFFFFF to 0, after 128 values.
    for (uint32_t v = 0xFFFFFF80u; v != 0; ++v)
        ASSERT_EQ(randomUnit(v), 1.0f) << v;
    EXPECT_EQ(randomUnit(0), 0.0f);
    EXPECT_EQ(randomUnit(0x80000000u), 0.5f);

    struct Case {
        uint32_t value, count, index;
    };
    // 0xC0000000 of 4 is 0.75 × 4 = 3 exactly. 0xFFFFFF00 of 256 is just under 256 and truncates
    // to 255 without the clamp; 0xFFFFFFFF of 10 gives 10 and needs it.
    const Case cases[] = {
        {0, 10, 0},          {0xFFFFFFFFu, 10, 9}, {0xFFFFFF80u, 3, 2},   {0xFFFFFFFFu, 1, 0},
        {0x40000000u, 8, 2}, {0xC0000000u, 4, 3},  {0x80000000u, 2, 1},   {0xFFFFFFFFu, 1u << 20, (1u << 20) - 1},
        {0xFFFFFF00u, 256, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(randomIndex(c.value, c.count), c.index) << c.value << " of " << c.count;
}
