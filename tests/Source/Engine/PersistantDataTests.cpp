// The persistent fleet file across a won mission: the campaign's save writes the player's resource
// units and the team colour registry into "campaign:persist<N>.lua", the next mission's load adds
// them back (the colours after those the registry holds, so the file's handles count from there);
// a level without a player start point or a mission without a file reads nothing, and a folder
// that cannot be written is a clear fatal report naming the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/PersistantData.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

struct Livery {
    vector4 base;
    vector4 stripe;
    vector4 trail;
    const char* badge;
};

const Livery kLiveries[] = {
    {vector4(1, 0, 0, 1), vector4(0, 0, 1, 1), vector4(1, 0.5f, 0, 1), "badges/red.tga"},
    {vector4(0.2f, 0.6f, 0.2f, 1), vector4(1, 1, 0, 1), vector4(0.4f, 0.8f, 0.4f, 1), ""},
};

class PersistantDataTest : public ::testing::Test {
protected:
    PersistantDataTest() : world(2), campaignFolder("campaign", folder.Path()), data("data", dataFolder.Path())
    {
        // A three-mission campaign playing its second mission; its state folder is the test's.
        QvTest::WriteFile(dataFolder / "LevelData/Campaign/kit.campaign",
                          "Mission = { { level = \"M01.level\", directory = \"M01\" },\n"
                          "  { level = \"M02.level\", directory = \"M02\" }, { level = \"M03.level\", directory = \"M03\" } }\n");
        EXPECT_TRUE(Campaign::Instance()->StartCampaign("kit", ""));
        FilePath::RemoveAlias("campaign", "campaignstate");
        TeamColourRegistry::Shutdown();
        EXPECT_TRUE(TeamColourRegistry::Startup());
        for (const Livery& livery : kLiveries) {
            TeamColour colour(-1);
            colour.setTeamColours(livery.base, livery.stripe);
            colour.setTrailColour(livery.trail);
            colour.setBadgeTexture(livery.badge);
            TeamColourRegistry::Instance()->AddTeamColour(colour);
        }
        universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(1500));
        Campaign::Instance()->m_currentMission = 2;
        Campaign::Instance()->UpdateLevelData();
    }
    ~PersistantDataTest() override
    {
        Campaign::Instance()->CloseCampaign();
        TeamColourRegistry::Shutdown();
    }

    static Volume* AddStartPoint(const char* name = "PlayerStartPoint")
    {
        return SimKit::file(new Sphere(name, vector3::zero, 100.0f, true), vector3::zero);
    }
    // The registry's entries from `from` on.
    static std::vector<const TeamColour*> Entries(uint32_t from)
    {
        std::vector<const TeamColour*> out;
        for (uint32_t i = from; i < TeamColourRegistry::Instance()->count(); ++i)
            out.push_back(&TeamColourRegistry::Instance()->GetTeamColour(i));
        return out;
    }

    SimKit::World world;
    QvTest::TempDir folder;
    QvTest::AliasFolder campaignFolder;
    QvTest::TempDir dataFolder;
    QvTest::AliasFolder data;
};

TEST_F(PersistantDataTest, AWonMissionCarriesColoursAndResourcesToTheNext)
{
    // The file keeps the trail colour shown; shown again it stays within rounding.
    std::vector<vector4> shownTrails;
    for (const TeamColour* colour : Entries(0))
        shownTrails.push_back(colour->getTeamTrailColour());
    Campaign::Instance()->PostLevel(true);
    EXPECT_EQ(Campaign::Instance()->m_currentMission, 3);
    ASSERT_TRUE(QvTest::Exists(folder / "persist3.lua"));
    const std::string text = QvTest::ReadFile(folder / "persist3.lua");
    EXPECT_NE(text.find("PersistantData"), std::string::npos);
    EXPECT_NE(text.find("TeamColours"), std::string::npos);
    EXPECT_NE(text.find("badges/red.tga"), std::string::npos);

    // The next mission's game: a fresh registry with the defaults of its own players.
    TeamColourRegistry::Shutdown();
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColourRegistry::Instance()->AddTeamColour(TeamColour(-1));
    universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(200));
    AddStartPoint();

    Campaign::Instance()->LoadPersistantFleet();
    EXPECT_EQ(TeamColourRegistry::Instance()->loadedCount(), 1u) << "the file's handles count from here";
    const std::vector<const TeamColour*> read = Entries(1);
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        EXPECT_EQ(read[i]->getTeamBaseColour(), kLiveries[i].base);
        EXPECT_EQ(read[i]->getTeamStripeColour(), kLiveries[i].stripe);
        EXPECT_EQ(read[i]->getBadgeTextureName(), kLiveries[i].badge);
        EXPECT_NEAR(read[i]->getTeamTrailColour().x, shownTrails[i].x, 1e-5f);
        EXPECT_NEAR(read[i]->getTeamTrailColour().y, shownTrails[i].y, 1e-5f);
        EXPECT_NEAR(read[i]->getTeamTrailColour().z, shownTrails[i].z, 1e-5f);
    }
    EXPECT_EQ(universe->getPlayer(0)->getNumResourceUnits(), 1700) << "the file's units are added";
}

TEST_F(PersistantDataTest, ALostMissionWritesNothing)
{
    Campaign::Instance()->PostLevel(false);
    EXPECT_EQ(Campaign::Instance()->m_currentMission, 2);
    EXPECT_FALSE(QvTest::Exists(folder / "persist2.lua"));
    EXPECT_FALSE(QvTest::Exists(folder / "persist3.lua"));
}

// Nothing is read (and nothing added) without the start point, without a file, or from a file
// without the table.
TEST_F(PersistantDataTest, LoadsThatFindNothingChangeNothing)
{
    ASSERT_TRUE(PersistantData::Save(universe, 5));
    const uint32_t held = TeamColourRegistry::Instance()->count();
    Player* player = universe->getPlayer(0);

    EXPECT_FALSE(PersistantData::Load(universe, 5, 0, nullptr, false)) << "no start point";
    AddStartPoint("SomewhereElse");
    EXPECT_FALSE(PersistantData::Load(universe, 5, 0, nullptr, false)) << "a volume of another name";
    AddStartPoint();
    EXPECT_FALSE(PersistantData::Load(universe, 6, 0, nullptr, false)) << "no file for mission 6";
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), held);
    EXPECT_EQ(player->getNumResourceUnits(), 1500);

    QvTest::WriteFile(folder / "persist7.lua", "Other = { RUs = 9 }\n");
    EXPECT_TRUE(PersistantData::Load(universe, 7, 0, nullptr, false)) << "the file loads";
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), held) << "but holds no fleet";
    EXPECT_EQ(player->getNumResourceUnits(), 1500);

    // A mission without its own file takes the one the campaign names.
    EXPECT_TRUE(PersistantData::Load(universe, 6, 0, "campaign:persist5.lua", false));
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), held + 2);
    EXPECT_EQ(player->getNumResourceUnits(), 3000);
}

TEST_F(PersistantDataTest, AFileThatCannotBeWrittenIsAFatalReportNamingIt)
{
    const QvTest::FatalReportsExpected expected;
    SimKit::Diagnostics reports;
    FilePath::RemoveAlias("campaign", ("hd " + QvTest::AliasFolder::Windows(folder.Path())).c_str());
    EXPECT_FALSE(PersistantData::Save(universe, 4));
    EXPECT_TRUE(reports.contains(
        "PersistantData: Error could not write persist file, check readonly flag! (campaign:persist4.lua)"));
}

}  // namespace
