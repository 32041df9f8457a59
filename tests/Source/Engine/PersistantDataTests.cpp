// The persistent fleet file across a won mission: the campaign's save writes the player's resource
// units, the team colour registry, the research and the squadrons (names, types, tactics, hot-key
// groups, subsystems, holds, build jobs) into "campaign:persist<N>.lua", the next mission's load
// makes them again in a fresh universe at its start point (the colours after those the registry
// holds, so the file's handles count from there); which squadrons go, how hand-written files are
// read (batch sizes, numbers, hot-key bits, research progress, the 1,000-squadron cap, bad
// entries), start fleets of other games, and a fleet that arrived going through a saved game. A
// level without a player start point or a mission without a file reads nothing, and a folder that
// cannot be written is a clear fatal report naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/PersistantData.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitProduction.h"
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


// ---- The squadrons -------------------------------------------------------------------------------

constexpr const char* kCarrier = "PF_CARRIER";
constexpr const char* kFighter = "PF_FIGHTER";
// A type that may not move by order: it never travels.
constexpr const char* kStation = "PF_STATION";
constexpr const char* kWing = "PfFighter";
constexpr int kFighterBatch = 3;
const SimKit::KitStudy kStudies[] = {{"PfArmour", 100, 10}, {"PfEngines", 400, 10}, {"PfSensors", 50, 10}};

// A carrier that may move, builds the fighters and takes them inside; fighters made three to a
// batch that may move, dock and launch; a station.
void MakeFleetTypes()
{
    // The build family the kit's production catalogue gives the fighter.
    const int32_t family = SimKit::familyIndex(FamilyListMgr::Build, "Fighter");
    ShipStatic* carrier = SimKit::carrierRecord(kCarrier, kWing);
    carrier->abilities[AB_Builder] = true;
    carrier->buildData = std::make_unique<BuildQueueStatic>();
    carrier->buildData->addBuildableFamily("Fighter");
    SimKit::ableToMove(carrier, false);
    auto* fighter = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, kFighter, 100.0f, vector3(5, 2, 8)));
    fighter->DockFamily = SimKit::dockFamily(kWing);
    fighter->BuildFamily = family;
    fighter->buildCost = 100;
    fighter->buildTime = 10;
    fighter->buildBatch = kFighterBatch;
    SimKit::ableToMove(fighter, false);
    fighter->abilities[AB_Dock] = true;
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch})
        fighter->commandData[kind] = SimKit::commandRecord(kind);
    SimKit::plainRecord(EntType::Ship, kStation, 5000.0f, vector3(50, 50, 50));
}

void GiveStudies(int32_t player, int32_t units)
{
    SimKit::giveProduction(player, kFighter, {kStudies[0], kStudies[1], kStudies[2]}, units);
}

Squadron* Spawn(const char* type, const char* name, int32_t player = 0, const vector3& at = vector3::zero)
{
    Ship* ship = SimKit::spawnSquadronShip(type, player, at);
    if (ship == nullptr)
        return nullptr;
    ship->getSquadron()->m_name = name;
    return ship->getSquadron();
}

// Player 0's squadrons by name, in id order.
std::map<std::string, std::vector<Squadron*>> OwnSquadrons()
{
    std::map<std::string, std::vector<Squadron*>> out;
    for (const auto& entry : universe->getSquadronIDMap()) {
        Squadron* squadron = entry.second;
        if (squadron != nullptr && squadron->getLeadShip() != nullptr && squadron->getPlayerOwner() == universe->getPlayer(0))
            out[squadron->m_name].push_back(squadron);
    }
    return out;
}

std::vector<int> GroupsOf(const Squadron* squadron)
{
    std::vector<int> groups;
    for (int group = 1; group <= 20; ++group)
        if (squadron->getLeadShip()->isInGroup(group))
            groups.push_back(group);
    return groups;
}

uint32_t ResearchId(const char* name) { return Qv2Identify::GetResearchId(name); }

const ResearchData* Study(const char* name)
{
    return universe->getPlayer(0)->m_ResearchManager.GetResearchData(ResearchId(name));
}

// Ticks until `done` holds, at most `ticks` times; whether it held.
template <class Done>
bool TickUntil(SimKit::World& world, int ticks, Done done)
{
    for (int i = 0; i < ticks && !done(); ++i)
        world.tick();
    return done();
}

class FleetTest : public PersistantDataTest {
protected:
    FleetTest()
    {
        MakeFleetTypes();
        GiveStudies(0, 0);
    }
    // The fleet file of mission 9 with `squadrons` as its top-level `Squadrons` table and `extra`
    // beside it, read for player 0 at a start point at the origin.
    bool Read(const std::string& squadrons, const std::string& extra = "")
    {
        const std::string file = folder / "persist9.lua";
        QvTest::WriteFile(file, "PersistantData = { Squadrons = {" + squadrons + "}, " + extra + " }\n");
        if (!m_startPoint) {
            AddStartPoint();
            m_startPoint = true;
        }
        return PersistantData::Load(universe, 9, 0, nullptr, false);
    }
    bool m_startPoint = false;
};

// The fleet of a won mission comes back in the next mission's fresh universe: the carrier (the
// anchor) with its colour, build job and the fighters of its hold, the fighter batch with its
// tactics and hot-key groups docked into it, the research; what stays behind (asleep, another
// player's, unable to move) does not come.
TEST_F(FleetTest, AWonMissionsFleetArrivesInTheNextMissionsUniverse)
{
    const uint32_t fighterId = Qv2Identify::GetEntStaticId(kFighter);
    {
        Squadron* carrier = Spawn(kCarrier, "Mothership");
        ASSERT_NE(carrier, nullptr);
        carrier->getLeadShip()->setOriginalTeamColourHandle(1);
        std::vector<Squadron*> wing;
        for (int i = 0; i < kFighterBatch; ++i)
            wing.push_back(Spawn(kFighter, "Wing", 0, vector3(2000.0f + 100.0f * static_cast<float>(i), 0, 0)));
        ShipBatch* batch = ShipBatch::createBatch(kFighterBatch, wing[0]->getLeadShip());
        for (size_t i = 0; i < wing.size(); ++i) {
            wing[i]->assignBatch(batch, i > 0);
            wing[i]->setTactics(PASSIVE);
            wing[i]->getLeadShip()->setInGroup(1, true);
            wing[i]->getLeadShip()->setInGroup(19, true);
        }
        Squadron* docked = Spawn(kFighter, "Docked", 0, vector3(0, 0, -700));
        docked->setTactics(AGGRESSIVE);
        docked->getLeadShip()->setInGroup(2, true);
        docked->instantDockWith(carrier->getLeadShip()->getEntID(), false, false, false, false);
        carrier->getLeadShip()->getShipHold()->addToHold(docked);
        Spawn(kFighter, "Sleeper", 0, vector3(0, 3000, 0))->anesthetize();
        Spawn(kFighter, "Enemy", 1, vector3(0, -3000, 0));
        Spawn(kStation, "Outpost", 0, vector3(5000, 0, 0));

        ResearchManager& research = universe->getPlayer(0)->m_ResearchManager;
        ASSERT_TRUE(research.GrantResearch(ResearchId("PfArmour")));
        ASSERT_TRUE(research.StartResearch(ResearchId("PfEngines"), 0.0f, false));
        BuildQueue* queue = carrier->getLeadShip()->getBuildQueue();
        ASSERT_NE(queue, nullptr);
        queue->ForceUpdateOfWhatJobsCanBeDone();
        UIBuildJob* job = nullptr;
        ASSERT_TRUE(queue->addJobToBuildQueue(fighterId, false, false, &job, true));
        ASSERT_TRUE(job != nullptr && job->m_job != nullptr);
        world.tick();
        // What the mission had paid when it was won.
        job->m_job->m_costLeft = QV2_Fixed<10>(60);
        const_cast<ResearchData*>(Study("PfEngines"))->m_nMoneySpent = QV2_Fixed<10>(200);
        universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(1500));
        ASSERT_EQ(research.getResearchQueue().size(), 1u);

        Campaign::Instance()->PostLevel(true);
    }
    ASSERT_TRUE(QvTest::Exists(folder / "persist3.lua"));
    const std::string text = QvTest::ReadFile(folder / "persist3.lua");
    for (const char* word : {"Mothership", "Wing", "PfArmour", "PfEngines", "PfSensors", "shiphold", "rusSpent"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    for (const char* word : {"Sleeper", "Enemy", "Outpost", "Docked"})
        EXPECT_EQ(text.find(word), std::string::npos) << word << " stays behind";
    size_t wings = 0;
    for (size_t at = text.find("\"Wing\""); at != std::string::npos; at = text.find("\"Wing\"", at + 1))
        ++wings;
    EXPECT_EQ(wings, 1u) << "the batch of three is one entry";

    // The next mission: a fresh universe, registry and research.
    SimKit::World next(2);
    MakeFleetTypes();
    TeamColourRegistry::Shutdown();
    ASSERT_TRUE(TeamColourRegistry::Startup());
    TeamColourRegistry::Instance()->AddTeamColour(TeamColour(-1));
    GiveStudies(0, 200);
    AddStartPoint();
    ASSERT_TRUE(Campaign::Instance()->LoadPersistantFleet(Qv2Identify::GetEntStaticId(kCarrier)));
    EXPECT_EQ(universe->getPlayer(0)->getNumResourceUnits(), 1700) << "the file's 1500 added to the 200";
    EXPECT_TRUE(universe->getPlayer(0)->m_ResearchManager.ResearchItemIsDone(ResearchId("PfArmour")));
    EXPECT_EQ(Study("PfEngines")->m_State, ResearchData::Researching);
    EXPECT_EQ(Study("PfEngines")->m_nMoneySpent.Whole(), 200) << "half of its 400 paid";
    EXPECT_EQ(Study("PfSensors")->m_State, ResearchData::Idle);

    std::map<std::string, std::vector<Squadron*>> fleet = OwnSquadrons();
    ASSERT_EQ(fleet["Mothership"].size(), 1u);
    Squadron* carrier = fleet["Mothership"][0];
    Ship* carrierShip = carrier->getLeadShip();
    EXPECT_EQ(carrierShip->getOriginalTeamColourHandle(), TeamColourRegistry::Instance()->loadedCount() + 1)
        << "the file's handle 1, counted from the colours held before";
    // The build job is queued again less what it had been paid.
    ASSERT_EQ(carrierShip->getBuildQueue()->getJobs().size(), 1u);
    const BuildJob* job = carrierShip->getBuildQueue()->getJobs().front();
    EXPECT_EQ(job->m_jobTypeOwner->buildData->m_ThingToBuild, kFighter);
    EXPECT_EQ(job->m_costLeft.Raw(), 60 * 1024) << "the 40 RUs paid are not paid again";
    ASSERT_EQ(fleet["Wing"].size(), static_cast<size_t>(kFighterBatch));
    for (const Squadron* squadron : fleet["Wing"]) {
        EXPECT_EQ(squadron->getTactics(), static_cast<uint32_t>(PASSIVE));
        EXPECT_EQ(GroupsOf(squadron), (std::vector<int>{1, 19}));
        EXPECT_EQ(squadron->m_batch, fleet["Wing"][0]->m_batch) << "one batch again";
        EXPECT_NE(squadron->m_batch, nullptr);
    }
    for (const char* name : {"Sleeper", "Enemy", "Outpost"})
        EXPECT_EQ(fleet.count(name), 0u) << name;

    // The hold's entry comes back as a full batch inside, the wing docks into the anchor.
    ShipHold* hold = carrierShip->getShipHold();
    ASSERT_NE(hold, nullptr);
    EXPECT_TRUE(TickUntil(next, 400, [&] { return hold->m_squadsInHold.size() == 2u * kFighterBatch; }))
        << hold->m_squadsInHold.size() << " inside";
    ASSERT_EQ(fleet[""].size(), static_cast<size_t>(kFighterBatch));
    for (const Squadron* squadron : fleet[""]) {
        EXPECT_EQ(squadron->getTactics(), static_cast<uint32_t>(AGGRESSIVE));
        EXPECT_EQ(GroupsOf(squadron), (std::vector<int>{2}));
    }
    // The anchor comes in by hyperspace at the start point.
    EXPECT_TRUE(TickUntil(next, 2000, [&] { return !carrier->isInHyperspace() && carrier->getActiveCommand() != nullptr &&
                                                   carrier->getActiveCommand()->getCommandType() != COMMAND_Despawn; }));
    EXPECT_LT(carrierShip->getPosition().length(), 1.0f);
}

// A hand-written file: each entry makes `number` batches (1) of `size` squadrons (the type's batch
// size, or `size` when it is smaller and not 0).
TEST_F(FleetTest, EntriesMakeTheirNumberOfBatchesOfTheirSize)
{
    struct Case {
        const char* fields;
        size_t made;
    };
    const Case cases[] = {
        {"type = 'PF_FIGHTER'", 3},
        {"type = 'PF_FIGHTER', size = 5", 3},
        {"type = 'PF_FIGHTER', size = 2", 2},
        {"type = 'PF_FIGHTER', size = 1, number = 4", 4},
        {"type = 'PF_FIGHTER', size = 2, number = 2", 4},
        {"type = 'PF_FIGHTER', number = 0", 0},
        {"type = 'PF_CARRIER', number = 2", 2},
        {"type = 'pf_carrier'", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string name = "Case" + std::to_string(++n);
        ASSERT_TRUE(Read("{ name = '" + name + "', " + c.fields + " }"));
        EXPECT_EQ(OwnSquadrons()[name].size(), c.made);
    }
}

TEST_F(FleetTest, HotKeyBitsPutTheSquadronIntoGroups)
{
    struct Case {
        const char* bits;
        std::vector<int> groups;
    };
    const Case cases[] = {
        {"8", {1}}, {"2097152", {19}}, {"7", {}}, {"28", {1, 2}}, {"4194304", {}}, {"-8", {}}, {"'x'", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const std::string name = "Keys" + std::to_string(++n);
        ASSERT_TRUE(Read("{ name = '" + name + "', type = 'PF_FIGHTER', size = 1, hotkey = " + c.bits + " }"));
        const std::vector<Squadron*> made = OwnSquadrons()[name];
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(GroupsOf(made[0]), c.groups);
    }
}

TEST_F(FleetTest, TacticsComeFromTheFileWithDefensiveForWhatItLacks)
{
    struct Case {
        const char* tactic;
        uint32_t expected;
    };
    const Case cases[] = {{"0", AGGRESSIVE}, {"2", PASSIVE}, {"nil", DEFENSIVE}, {"9", DEFENSIVE}, {"-1", DEFENSIVE}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tactic);
        const std::string name = "Tactic" + std::to_string(++n);
        ASSERT_TRUE(Read("{ name = '" + name + "', type = 'PF_FIGHTER', size = 1, tactic = " + c.tactic + " }"));
        const std::vector<Squadron*> made = OwnSquadrons()[name];
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->getTactics(), c.expected);
    }
}

// Research with progress 0.5 starts half paid, with 1 is granted; pending research and items the
// file names lose their restriction; the pause comes from the file.
TEST_F(FleetTest, ResearchProgressRestartsHalfDoneOrGrants)
{
    ResearchManager& research = universe->getPlayer(0)->m_ResearchManager;
    ASSERT_TRUE(research.RestrictResearch(ResearchId("PfSensors")));
    ASSERT_TRUE(Read("", "Research = { paused = 1; { name = 'PfArmour', progress = 1 }, "
                         "{ name = 'PfEngines', progress = 0.5 }, 'not a table' }, "
                         "PendingResearch = { { name = 'PfSensors' }, { name = 'NoSuchStudy' } }"));
    EXPECT_TRUE(research.isPaused());
    EXPECT_TRUE(research.ResearchItemIsDone(ResearchId("PfArmour")));
    EXPECT_EQ(Study("PfEngines")->m_State, ResearchData::Researching);
    EXPECT_EQ(Study("PfEngines")->m_nMoneySpent.Whole(), 200);
    EXPECT_FALSE(research.ResearchItemIsRestricted(ResearchId("PfSensors")));
}

// Unknown ship types (at the top and in holds) are warned and skipped, unknown subsystems traced,
// entries that are not tables skipped; the rest of the file is read.
TEST_F(FleetTest, BadEntriesAreWarnedAndSkipped)
{
    SimKit::Diagnostics reports;
    ASSERT_TRUE(Read("'a string', 42, { name = 'Ghost', type = 'PF_NOSUCHSHIP' }, { name = 'Nameless' }, "
                     "{ name = 'Carrier', type = 'PF_CARRIER', subsystems = { { index = 0, name = 'PF_NOSUCHPART' }, 7 }, "
                     "  shiphold = { { index = 0, type = 'PF_NOSUCHFIGHTER' }, 'x' }, buildjobs = { [0] = { 'x' } } }, "
                     "{ name = 'Good', type = 'PF_FIGHTER', size = 1, subsystems = 'not a table', shiphold = 3 }",
                     "RUs = 'many', Research = 5"));
    EXPECT_TRUE(reports.contains("Error: Universe::ReadSquadronList: could not find ship type (PF_NOSUCHSHIP)"));
    EXPECT_TRUE(reports.contains("Error: Universe::ReadSquadronList: could not find ship type ()"));
    EXPECT_TRUE(reports.contains("Error: Universe::ReadShipHolds: could not find ship type (PF_NOSUCHFIGHTER)"));
    EXPECT_TRUE(reports.contains("ERROR IN PERSISTANT DATA, bad subsystem name PF_NOSUCHPART"));
    EXPECT_EQ(reports.fatalCount(), 0u);
    std::map<std::string, std::vector<Squadron*>> fleet = OwnSquadrons();
    EXPECT_EQ(fleet["Carrier"].size(), 1u);
    EXPECT_EQ(fleet["Good"].size(), 1u);
    EXPECT_EQ(fleet.count("Ghost"), 0u);
    EXPECT_EQ(universe->getPlayer(0)->getNumResourceUnits(), 0) << "no units from a word";
}

// However many squadrons a file asks for, at most 1,000 are made, and the warning names the file.
TEST_F(FleetTest, AFleetOfMoreThanAThousandSquadronsIsCut)
{
    SimKit::Diagnostics reports;
    ASSERT_TRUE(Read("{ name = 'Few', type = 'PF_CARRIER', number = 10 }, "
                     "{ name = 'Horde', type = 'PF_FIGHTER', size = 1, number = 1500 }, "
                     "{ name = 'Late', type = 'PF_FIGHTER', size = 1 }"));
    std::map<std::string, std::vector<Squadron*>> fleet = OwnSquadrons();
    EXPECT_EQ(fleet["Few"].size(), 10u);
    EXPECT_EQ(fleet["Horde"].size() + fleet["Late"].size(), 990u);
    bool named = false;
    for (const std::string& line : reports.lines())
        named = named || (line.find("campaign:persist9.lua") != std::string::npos &&
                          line.find("1000 squadrons") != std::string::npos);
    EXPECT_TRUE(named) << "the warning names the file";
}

// Which squadrons a won mission carries: player 0's awake ones, asleep ones only in hyperspace,
// only types that may move by order (and whose move leaves their abilities on).
TEST_F(FleetTest, OnlyThePlayersMovableSquadronsAwakeOrInHyperspaceTravel)
{
    auto* exclusive = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "PF_LUMBERING", 100.0f));
    exclusive->commandData[COMMAND_Move] = std::make_unique<MoveCommandStaticInfo>(true);
    struct Case {
        const char* name;
        const char* type;
        int32_t player;
        bool asleep;
        bool inHyperspace;
        bool travels;
    };
    const Case cases[] = {
        {"Awake", kFighter, 0, false, false, true},         {"Asleep", kFighter, 0, true, false, false},
        {"Jumping", kFighter, 0, true, true, true},         {"Theirs", kFighter, 1, false, false, false},
        {"Rooted", kStation, 0, false, false, false},       {"Lumbering", "PF_LUMBERING", 0, false, false, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        Squadron* squadron = Spawn(c.type, c.name, c.player, vector3(x += 1000.0f, 0, 0));
        ASSERT_NE(squadron, nullptr) << c.name;
        if (c.asleep)
            squadron->anesthetize();
        if (c.inHyperspace)
            squadron->setInHyperspace(true);
    }
    ASSERT_TRUE(PersistantData::Save(universe, 4));
    const std::string text = QvTest::ReadFile(folder / "persist4.lua");
    for (const Case& c : cases)
        EXPECT_EQ(text.find(std::string("\"") + c.name + "\"") != std::string::npos, c.travels) << c.name;
}

// A start fleet of a game that is not a campaign: the player's squadrons at "StartPos<n>"; without
// that volume or without the file nothing is made.
TEST_F(FleetTest, AStartFleetArrivesAtItsStartPosition)
{
    const std::string file = folder / "start.lua";
    QvTest::WriteFile(file, "PersistantData = { RUs = 300, Squadrons = { { name = 'Base', type = 'PF_CARRIER' }, "
                            "{ name = 'Escort', type = 'PF_FIGHTER' } } }\n");
    const std::string path = "campaign:start.lua";
    EXPECT_FALSE(PersistantData::LoadStartFleet(1, 3, universe, path.c_str(), 0)) << "no StartPos3";
    SimKit::file(new Sphere("StartPos3", vector3(8000, 0, 0), 100.0f, true), vector3(8000, 0, 0));
    EXPECT_FALSE(PersistantData::LoadStartFleet(1, 3, universe, "campaign:missing.lua", 0)) << "no file";
    const int32_t before = universe->getPlayer(1)->getNumResourceUnits();
    ASSERT_TRUE(PersistantData::LoadStartFleet(1, 3, universe, path.c_str(), 0));
    EXPECT_EQ(universe->getPlayer(1)->getNumResourceUnits(), before + 300);
    size_t base = 0;
    size_t escorts = 0;
    for (const auto& entry : universe->getSquadronIDMap()) {
        const Squadron* squadron = entry.second;
        if (squadron->getPlayerOwner() != universe->getPlayer(1))
            continue;
        base += squadron->m_name == "Base";
        escorts += squadron->m_name == "Escort";
    }
    EXPECT_EQ(base, 1u);
    EXPECT_EQ(escorts, static_cast<size_t>(kFighterBatch));
    EXPECT_TRUE(OwnSquadrons().empty()) << "player 0 gets nothing";
    Squadron* anchor = nullptr;
    for (const auto& entry : universe->getSquadronIDMap())
        if (entry.second->m_name == "Base")
            anchor = entry.second;
    ASSERT_NE(anchor, nullptr);
    EXPECT_TRUE(TickUntil(world, 2000, [&] { return !anchor->isInHyperspace() && anchor->getActiveCommand() != nullptr &&
                                                    anchor->getActiveCommand()->getCommandType() != COMMAND_Despawn; }));
    EXPECT_LT((anchor->getLeadShip()->getPosition() - vector3(8000, 0, 0)).length(), 1.0f)
        << "the first squadron with a build queue is the anchor when none is of the anchor type";
}

// The same file read into two fresh universes gives the same state; a fleet that arrived goes
// through a saved game whole.
TEST_F(FleetTest, AnArrivedFleetIsTheSameTwiceAndThroughASavedGame)
{
    const std::string fleet = "{ name = 'Base', type = 'PF_CARRIER', buildjobs = { [0] = { [0] = { name = 'PF_FIGHTER', "
                              "rusSpent = 25 } } }, shiphold = { { type = 'PF_FIGHTER', size = 2, tactic = 2 } } }, "
                              "{ name = 'Escort', type = 'PF_FIGHTER', hotkey = 8 }";
    QvTest::WriteFile(folder / "persist9.lua", "PersistantData = { Squadrons = {" + fleet + "} }\n");
    const uint32_t anchorType = Qv2Identify::GetEntStaticId(kCarrier);
    // The players' colours are the registry's business, not the fleet's: without a registry the
    // saves hold the universe alone.
    TeamColourRegistry::Shutdown();
    std::vector<uint64_t> digests;
    for (int run = 0; run < 2; ++run) {
        SimKit::World fresh(2);
        MakeFleetTypes();
        GiveStudies(0, 0);
        AddStartPoint();
        ASSERT_TRUE(PersistantData::Load(universe, 9, anchorType, nullptr, false));
        for (int t = 0; t < 60; ++t)
            fresh.tick();
        digests.push_back(SimKit::digest(*universe));
    }
    EXPECT_EQ(digests[0], digests[1]);

    const std::string saved = folder / "fleet.sav";
    std::string bytes;
    uint32_t baseId = 0;
    {
        SimKit::World fresh(2);
        MakeFleetTypes();
        GiveStudies(0, 0);
        AddStartPoint();
        ASSERT_TRUE(PersistantData::Load(universe, 9, anchorType, nullptr, false));
        for (int t = 0; t < 60; ++t)
            fresh.tick();
        for (const auto& entry : universe->getSquadronIDMap())
            if (entry.second->m_name == "Base")
                baseId = entry.first;
        bytes = SimKit::SavedUniverseBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(saved, L"Fleet"));
    }
    SimKit::World loaded(2);
    MakeFleetTypes();
    Universe::Shutdown();
    {
        // Read through its alias: a bare path would be looked for in the data folder.
        SaveGameData load("campaign:fleet.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    const Squadron* base = universe->findSquadron(baseId);
    ASSERT_NE(base, nullptr);
    const Ship* ship = base->getLeadShip();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->getBuildQueue()->getJobs().size(), 1u);
    EXPECT_EQ(ship->getBuildQueue()->getJobs().front()->m_costLeft.Raw(), 75 * 1024) << "100 less the 25 paid";
    EXPECT_EQ(ship->getShipHold()->m_squadsInHold.size(), 2u + kFighterBatch)
        << "the hold's two and the escort's batch docked";
    const std::string again = SimKit::SavedUniverseBytes();
    EXPECT_TRUE(bytes == again) << "the second save differs: " << SimKit::firstDifference(bytes, again);
}

// Before the level's objects are made the types the next fleet names are loaded; a name that
// names nothing loads nothing and stops nothing.
TEST_F(FleetTest, PreLoadingTheNextFleetsTypesReadsTheFileOnly)
{
    EXPECT_FALSE(PersistantData::PreLoad(8)) << "no file for mission 8";
    QvTest::WriteFile(folder / "persist8.lua",
                      "PersistantData = { StrikeGroups = { { name = 'G', Squadrons = { { type = 'PF_CARRIER' } } } }, "
                      "Squadrons = { { type = 'PF_FIGHTER', subsystems = { { name = 'PF_NOPART' } }, "
                      "shiphold = { { type = 'PF_NOSHIP' } } }, 'x', { number = 0, type = 'PF_STATION' } } }\n");
    SimKit::Diagnostics reports;
    const size_t before = universe->getSquadronIDMap().size();
    EXPECT_TRUE(PersistantData::PreLoad(8));
    EXPECT_EQ(reports.fatalCount(), 0u);
    EXPECT_EQ(universe->getSquadronIDMap().size(), before) << "nothing is made";
}

}  // namespace
