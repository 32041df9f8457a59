// Team colours across saves: a full save keeps the registry's colours, trail colours, badges and
// trail texture names and a load gives them back; a deterministic save leaves them out and a
// deterministic load leaves the held colours alone; the fleet file's table; the badge search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestSupport.h"

namespace {

struct Livery {
    vector4 base;
    vector4 stripe;
    vector4 trail;
    const char* badge;
};

// A grey darker than the black limit and a dark blue are adjusted on the way in; the save must
// carry what the colour shows, not what was asked.
const Livery kLiveries[] = {
    {vector4(1, 0, 0, 1), vector4(0, 0, 1, 1), vector4(1, 0.5f, 0, 1), "badges/red.tga"},
    {vector4(0.2f, 0.6f, 0.2f, 1), vector4(1, 1, 0, 1), vector4(0.02f, 0.02f, 0.02f, 1), ""},
    {vector4(0, 0, 0.3f, 1), vector4(0.5f, 0.5f, 0.5f, 1), vector4(0, 0, 0.05f, 1), "badges/blue.ntx"},
};

// The registry alone among the saved objects: everything else linked now is set aside for the
// test and linked again after it.
class TeamColourSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A process of its own without textures: names are kept as given (the badge search
        // itself is tested below over a lookup of its own).
        ASSERT_EQ(TextureRegistry::current(), nullptr);
        for (SaveObject* object : SaveObject::s_list)
            m_others.push_back(object);
        for (SaveObject* object : m_others)
            object->Unlink();
        TeamColourRegistry::Shutdown();
        ASSERT_TRUE(TeamColourRegistry::Startup());
        for (const Livery& livery : kLiveries) {
            TeamColour colour(-1);
            colour.setTeamColours(livery.base, livery.stripe);
            colour.setTrailColour(livery.trail);
            colour.setBadgeTexture(livery.badge);
            TeamColourRegistry::Instance()->AddTeamColour(colour);
        }
        TeamColour named(-1);
        named.setTrailColourTexture("effect/trails/special.tga");
        TeamColourRegistry::Instance()->AddTeamColour(named);
    }
    void TearDown() override
    {
        TeamColourRegistry::Shutdown();
        for (SaveObject* object : m_others)
            object->Link();
    }

    // A save of the registry as the game's module list makes it: the id map, the object
    // database, then the registry's own chunk; its bytes, and written to `path` when one is given.
    static std::string Save(SaveType type, const std::string& path = "")
    {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
        data.beginSaving(type);
        EXPECT_TRUE(data.createIDMap(type));
        EXPECT_TRUE(data.saveObjectDatabase(type));
        EXPECT_TRUE(TeamColourRegistry::SaveSingleton(&data, type));
        data.endSaving();
        std::string bytes = SimKit::bytesOf(data);
        if (!path.empty()) {
            EXPECT_TRUE(data.writeToDisk(path.c_str(), true, nullptr, false));
        }
        return bytes;
    }
    static bool Load(const std::string& path)
    {
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_HexText);
        return data.restoreIDMap() && data.loadObjectDatabase() && TeamColourRegistry::RestoreSingleton(&data);
    }
    // A save file of the test's folder, by its alias.
    std::string File(const char* name) const { return m_alias + ":" + name; }

    struct Seen {
        vector4 base, stripe, trail;
        std::string badge, trailTexture;
        uint32_t checksum;
    };
    static std::vector<Seen> Snapshot()
    {
        std::vector<Seen> out;
        const TeamColourRegistry* registry = TeamColourRegistry::Instance();
        for (uint32_t i = 0; i < registry->count(); ++i) {
            const TeamColour& c = registry->GetTeamColour(i);
            out.push_back({c.getTeamBaseColour(), c.getTeamStripeColour(), c.getTeamTrailColour(),
                           c.getBadgeTextureName(), c.getTrailColourTextureName(), c.getChecksum()});
        }
        return out;
    }

    std::vector<SaveObject*> m_others;
    QvTest::TempDir m_dir;
    // Saves are written and read through an alias of the test's own folder (a bare disk path is
    // not reachable while another folder is mounted); a name of its own per test.
    static inline int s_tests = 0;
    std::string m_alias = "TCSave" + std::to_string(++s_tests);
    QvTest::AliasFolder m_folder{m_alias.c_str(), m_dir.Path()};
};

TEST_F(TeamColourSaveTest, AFullSaveGivesBackEveryColourAndSavesAgainByteForByte)
{
    const std::vector<Seen> before = Snapshot();
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[0].badge, "badges/red.tga");
    EXPECT_EQ(before[2].badge, "badges/blue.ntx");
    EXPECT_EQ(before[3].trailTexture, "effect/trails/special.tga");
    EXPECT_NE(before[1].trail, kLiveries[1].trail) << "the near-black grey was adjusted before saving";
    const std::string path = File("colours.sav");
    const std::string first = Save(SaveType_Full, path);
    EXPECT_NE(first.find("TeamColourRegistry"), std::string::npos);
    EXPECT_NE(first.find("TeamColour"), std::string::npos);

    // A new game's registry with other colours: the load replaces them all.
    TeamColourRegistry::Shutdown();
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColourRegistry::Instance()->AddTeamColour(TeamColour(-1));
    ASSERT_TRUE(Load(path));

    const std::vector<Seen> after = Snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("colour " + std::to_string(i));
        EXPECT_EQ(after[i].base, before[i].base);
        EXPECT_EQ(after[i].stripe, before[i].stripe);
        EXPECT_EQ(after[i].trail, before[i].trail);
        EXPECT_EQ(after[i].badge, before[i].badge);
        EXPECT_EQ(after[i].trailTexture, before[i].trailTexture);
        EXPECT_EQ(after[i].checksum, before[i].checksum) << "postRestore recomputes the checksum";
    }
    const std::string second = Save(SaveType_Full);
    EXPECT_EQ(second, first) << SimKit::firstDifference(second, first);
}

TEST_F(TeamColourSaveTest, ALoadWithoutARegistryStartsOne)
{
    const std::string path = File("colours.sav");
    Save(SaveType_Full, path);
    TeamColourRegistry::Shutdown();
    ASSERT_EQ(TeamColourRegistry::Instance(), nullptr);
    ASSERT_TRUE(Load(path));
    ASSERT_NE(TeamColourRegistry::Instance(), nullptr);
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), 4u);
}

TEST_F(TeamColourSaveTest, ADeterministicSaveSkipsThemAndItsLoadLeavesTheHeldColours)
{
    const std::string path = File("determ.sav");
    const std::string bytes = Save(SaveType_Deterministic, path);
    EXPECT_EQ(bytes.find("TeamColour"), std::string::npos) << "neither the colours nor the registry";

    const std::vector<Seen> held = Snapshot();
    TeamColour extra(-1);
    extra.setTeamColours(vector4(0, 1, 1, 1), vector4(1, 0, 1, 1));
    TeamColourRegistry::Instance()->AddTeamColour(extra);
    ASSERT_TRUE(Load(path));
    const std::vector<Seen> after = Snapshot();
    ASSERT_EQ(after.size(), held.size() + 1) << "the load added and removed nothing";
    EXPECT_EQ(after.back().base, vector4(0, 1, 1, 1));
}

TEST_F(TeamColourSaveTest, SavingWithoutARegistryWritesAnEmptyOne)
{
    TeamColourRegistry::Shutdown();
    const std::string path = File("none.sav");
    const std::string bytes = Save(SaveType_Full, path);
    EXPECT_NE(bytes.find("TeamColourRegistry"), std::string::npos);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), 0u);
}

TEST_F(TeamColourSaveTest, TheFleetFileTableRoundTripsAfterTheHeldColours)
{
    LuaConfig config("");
    TeamColourRegistry::Instance()->SavePersistentData(config);
    const std::vector<Seen> held = Snapshot();

    TeamColourRegistry::Instance()->LoadPersistentData(config);
    EXPECT_EQ(TeamColourRegistry::Instance()->loadedCount(), 4u);
    const std::vector<Seen> after = Snapshot();
    ASSERT_EQ(after.size(), 8u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        EXPECT_EQ(after[4 + i].base, held[i].base);
        EXPECT_EQ(after[4 + i].stripe, held[i].stripe);
        EXPECT_EQ(after[4 + i].badge, held[i].badge);
        EXPECT_EQ(after[4 + i].checksum, held[i].checksum);
        // The table keeps the shown trail colour; shown again it stays within rounding.
        EXPECT_NEAR(after[4 + i].trail.x, held[i].trail.x, 1e-5f);
        EXPECT_NEAR(after[4 + i].trail.y, held[i].trail.y, 1e-5f);
        EXPECT_NEAR(after[4 + i].trail.z, held[i].trail.z, 1e-5f);
    }

    LuaConfig empty("");
    TeamColourRegistry::Instance()->LoadPersistentData(empty);
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), 8u) << "no table: nothing added";
}

// ---- the badge search ----

TEST(TeamColourBadgeSearch, CandidatesInOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        {"badges/a.tga", {"badges/a.tga", "badges/a.ntx", "badges/a.dds"}},
        {"badges/a.TGA", {"badges/a.TGA", "badges/a.ntx", "badges/a.dds"}},
        {"badges/a.ntx", {"badges/a.ntx", "badges/a.tga", "badges/a.dds"}},
        {"badges/abc", {"badges/abc", "badges.tga", "badges.ntx", "badges.dds"}},
        {"a.tg", {"a.tg"}},
        {"abcd", {"abcd"}},
        {"abcde", {"abcde", "a.tga", "a.ntx", "a.dds"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeamColour::badgeCandidates(c.name), c.tried) << c.name;
    EXPECT_TRUE(TeamColour::badgeCandidates(nullptr).empty());
    EXPECT_EQ(TeamColour::badgeCandidates(std::string(300, 'x').c_str()).front().size(), 254u);
}

TEST(TeamColourBadgeSearch, TheFirstNameFoundWins)
{
    const auto only = [](std::vector<std::string> files) {
        return [files](const std::string& name) {
            for (const std::string& f : files) {
                if (f == name)
                    return true;
            }
            return false;
        };
    };
    EXPECT_EQ(TeamColour::findBadgeName("badges/a.tga", only({"badges/a.ntx"})), "badges/a.ntx")
        << "found only as .ntx on the second try";
    EXPECT_EQ(TeamColour::findBadgeName("badges/a.tga", only({"badges/a.dds", "badges/a.ntx"})), "badges/a.ntx");
    EXPECT_EQ(TeamColour::findBadgeName("badges/a.tga", only({"badges/a.tga", "badges/a.ntx"})), "badges/a.tga");
    EXPECT_EQ(TeamColour::findBadgeName("b.tg", only({"b.tga"})), "") << "four characters: only as given";
    EXPECT_EQ(TeamColour::findBadgeName("badges/a.tga", only({})), "");
}

}  // namespace
