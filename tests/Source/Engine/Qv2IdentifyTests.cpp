// Name-hash identifiers: the hash against hand-worked values, and the registry's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/Qv2Identify.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"

namespace {

std::vector<std::string> gFatals;

void CaptureFatal(const char** pieces, uint32_t count, uint32_t)
{
    if (dbIsFatalReport(pieces, count))
        gFatals.emplace_back(pieces[0]);
}

class Qv2IdentifyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFatals.clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(CaptureFatal);
        Qv2Identify::Initialize();
    }
    void TearDown() override
    {
        Qv2Identify::Shutdown();
        dbOutputHandlerRmv(CaptureFatal);
    }
    // The unknown identifiers and the collision are reported fatally; these tests look at the
    // reports themselves.
    QvTest::FatalReportsExpected m_expected;
};

// Stand-ins for loaded static data: the registry only keeps the pointer.
EntStatic* const kFrigate = reinterpret_cast<EntStatic*>(0x1000);
EntStatic* const kFrigateReloaded = reinterpret_cast<EntStatic*>(0x2000);

TEST(Qv2IdentifyHash, HandWorkedValues)
{
    struct Case {
        const char* name;
        uint32_t hash;
    };
    const Case cases[] = {
        {"a", 65},                  // upper-cased first
        {"A", 65},
        {"", 1},                    // no name gives 0
        {"AB", 65 * 31 + 66},       // 2081
        {"ab", 2081},
        {"A1_", (65 * 31 + 49) * 31 + 95},
        {"\xE9", 0xFFFFFFE9u},      // bytes of 0x80 and above count negative: -23
        {"A\xFF", 65 * 31 - 1},     // 2014
        {"\xFF\xFF", 0xFFFFFFE0u},  // -1 * 31 - 1 = -32
        {"\x01\xE1", 1},            // 31 - 31 = 0 becomes 1
        // Wraps at 32 bits: 90 * (31^8 - 1) / 30 modulo 2^32.
        {"ZZZZZZZZ", 0xBCCD4D00u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Qv2Identify::GetHash(c.name), c.hash) << '"' << c.name << '"';
}

TEST(Qv2IdentifyHash, WrappingAgreesWithSixtyFourBitArithmetic)
{
    // An independent long-hand reckoning of the same rule in 64 bits, reduced at the end.
    const std::string name = "Kus_ResearchShip_Advanced_Hull";
    uint64_t h = 0;
    for (const char c : name) {
        const int64_t signedByte = static_cast<signed char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        h = (h * 31 + static_cast<uint64_t>(signedByte)) & 0xFFFFFFFFull;
    }
    EXPECT_EQ(Qv2Identify::GetHash(name.c_str()), static_cast<uint32_t>(h));
}

TEST_F(Qv2IdentifyTest, EmptyNamesHaveNoIdentifier)
{
    EXPECT_EQ(Qv2Identify::GetEntStaticId(""), 0u);
    EXPECT_EQ(Qv2Identify::GetResearchId(""), 0u);
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    Qv2Identify::GetResearchIds(ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(Qv2IdentifyTest, TypesKeepTheirUpperCasedNameAndStaticData)
{
    const uint32_t id = Qv2Identify::CreateEntEntry("Hgn_Frigate", kFrigate);
    EXPECT_EQ(id, Qv2Identify::GetHash("HGN_FRIGATE"));
    EXPECT_STREQ(Qv2Identify::GetEntStaticName(id), "HGN_FRIGATE");
    EXPECT_EQ(Qv2Identify::GetStatic(id), kFrigate);
    // Same name in other letter case: no collision, the later call's data and spelling stand.
    EXPECT_EQ(Qv2Identify::CreateEntEntry("hgn_frigate", kFrigateReloaded), id);
    EXPECT_EQ(Qv2Identify::GetStatic(id), kFrigateReloaded);
    EXPECT_EQ(Qv2Identify::GetEntStaticId("HGN_frigate"), id);
    EXPECT_EQ(Qv2Identify::GetStatic(id), kFrigateReloaded);  // GetEntStaticId leaves an entry alone
    EXPECT_TRUE(gFatals.empty());
}

TEST_F(Qv2IdentifyTest, ANameOnlyTypeHasNoStaticData)
{
    const uint32_t id = Qv2Identify::GetEntStaticId("Kus_Drone");
    EXPECT_STREQ(Qv2Identify::GetEntStaticName(id), "KUS_DRONE");
    EXPECT_EQ(Qv2Identify::GetStatic(id), nullptr);
    EXPECT_TRUE(gFatals.empty());
}

TEST_F(Qv2IdentifyTest, ACollidingTypeNameIsReportedAndTheFirstKeepsTheIdentifier)
{
    // 31 * 'A' + '`' = 31 * 'B' + 'A' = 2111; the back-tick is not a letter, so it stays.
    ASSERT_EQ(Qv2Identify::GetHash("A`"), 2111u);
    ASSERT_EQ(Qv2Identify::GetHash("BA"), 2111u);
    EXPECT_EQ(Qv2Identify::CreateEntEntry("A`", kFrigate), 2111u);
    EXPECT_EQ(Qv2Identify::CreateEntEntry("BA", kFrigateReloaded), 2111u);
    ASSERT_EQ(gFatals.size(), 1u);
    EXPECT_EQ(gFatals[0], "Qv2Identify: Error: Ent name (BA) collides with (A`).");
    EXPECT_STREQ(Qv2Identify::GetEntStaticName(2111), "A`");
    EXPECT_EQ(Qv2Identify::GetStatic(2111), kFrigate);
}

TEST_F(Qv2IdentifyTest, UnknownIdentifiersAreReportedWithSoundResults)
{
    EXPECT_STREQ(Qv2Identify::GetEntStaticName(0xABCD), "");
    EXPECT_EQ(Qv2Identify::GetStatic(0xABCD), nullptr);
    EXPECT_STREQ(Qv2Identify::GetResearchName(0x12), "");
    ASSERT_EQ(gFatals.size(), 3u);
    EXPECT_EQ(gFatals[0], "Qv2Identify: Error: Accessing unknown ent ID (0000ABCD)");
    EXPECT_EQ(gFatals[1], "Qv2Identify: Error: Accessing unknown ent ID (0000ABCD)");
    EXPECT_EQ(gFatals[2], "Qv2Identify: Error: Accessing unknown research ID (00000012)");
}

TEST_F(Qv2IdentifyTest, ResearchAndTypesAreSeparateMaps)
{
    const uint32_t id = Qv2Identify::GetResearchId("Hyperdrive");
    EXPECT_STREQ(Qv2Identify::GetResearchName(id), "HYPERDRIVE");
    EXPECT_STREQ(Qv2Identify::GetEntStaticName(id), "");  // not a type
    EXPECT_EQ(gFatals.size(), 1u);
}

TEST_F(Qv2IdentifyTest, IdentifiersListInAscendingUnsignedOrder)
{
    // "\xE9" hashes to 0xFFFFFFE9, above every other: unsigned order, not signed.
    const char* names[] = {"\xE9", "zeta", "AB", "a", "Ion_Cannon"};
    std::vector<uint32_t> expected;
    for (const char* name : names)
        expected.push_back(Qv2Identify::GetResearchId(name));
    std::sort(expected.begin(), expected.end());
    std::vector<uint32_t> ids = {7};  // appended to, not replaced
    Qv2Identify::GetResearchIds(ids);
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids[0], 7u);
    EXPECT_EQ(std::vector<uint32_t>(ids.begin() + 1, ids.end()), expected);
    EXPECT_EQ(ids.back(), 0xFFFFFFE9u);
}

TEST_F(Qv2IdentifyTest, ClearForgetsEverything)
{
    const uint32_t type = Qv2Identify::CreateEntEntry("Hgn_Scout", kFrigate);
    Qv2Identify::GetResearchId("Plating");
    Qv2Identify::Clear();
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    Qv2Identify::GetResearchIds(ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(Qv2Identify::GetStatic(type), nullptr);
    EXPECT_EQ(gFatals.size(), 1u);
}

}  // namespace
