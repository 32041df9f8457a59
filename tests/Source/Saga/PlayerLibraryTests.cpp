// The player library through the mission state over a SimKit world of three players of two races:
// players by index (the neutral player by -1 and 4294967295), resource units and their clamp,
// counts with build batches, fills and filters (squadrons without a ship in the exclude form),
// volumes and proximity, docking and parading at a carrier, gathering, names and chat; research
// lists cut at every comma, restrictions, grants, costs and queries; build options by type and by
// subsystem type string, build queues paused and running again; races and static data with their
// defaults and letter case; bad input traced with neutral answers and wrong arguments raising the
// binding's usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/Saga.h"
#include "Source/Platform/CmdLine.h"
#include "tests/Source/Engine/ProductionTestKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// OnInit is empty, so the script itself changes nothing in the world; what a test sees comes from
// the fixture and the test's own calls.
const char* const kPlayerScript = "function OnInit() end\n";

// Three players: 0 with squadrons a to e (a, b, c of Kit_Group; d of Kit_Other; e the builder),
// 1 with f (Kit_Group), 2 with none. Research of player 0: ALPHA, BETA, Gamma, Delta available,
// Locked behind ALPHA.
class PlayerLibraryScripts : public ::testing::Test {
protected:
    PlayerLibraryScripts()
    {
        SquadronKit::AbleType("Kit_Group");
        SquadronKit::AbleType("Kit_Other");
        ShipStatic* builder = SquadronKit::AbleType("Kit_Builder");
        // Of the fixture's types only Kit_Builder gets build data, with the same family, KITWORK,
        // that the build items below carry. The build queue test relies on this: squadron e has a
        // queue, while player 1, who owns only f, has no ship with one.
        builder->buildData = std::make_unique<BuildQueueStatic>();
        builder->buildData->m_buildableFamilies.push_back(ProductionTestKit::buildFamily("KITWORK"));
        // The two bays share a type string that differs only in letter case, while KIT_ARRAY has
        // its own. Restricting 'KITBAY' must therefore reach both bays and leave the array alone.
        for (const auto& [name, generic] : {std::pair{"KIT_BAY_A", "KitBay"}, std::pair{"KIT_BAY_B", "kitbay"},
                                            std::pair{"KIT_ARRAY", "KitArray"}}) {
            auto* record = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, name, 100.0f));
            record->typeString = generic;
            // The record is filled by hand, so the id of the type string has to be set together
            // with the string.
            record->typeStringId = ProductionTestKit::thing(generic);
        }
        const char* types[] = {"Kit_Group", "Kit_Group", "Kit_Group", "Kit_Other", "Kit_Builder", "Kit_Group"};
        for (int i = 0; i < 6; ++i) {
            // Squadrons stand 100 apart on the x axis: a at 100, b at 200, up to f at 600. The
            // volume and proximity tests depend on these distances, and the filter tests on the
            // order of spawning, so a new squadron belongs at the end.
            Squadron* squadron = SquadronKit::Spawn(types[i], i < 5 ? 0 : 1, vector3(100.0f * (i + 1), 0, 0));
            squadron->m_name = std::string(1, static_cast<char>('a' + i));
            squad.push_back(squadron);
        }
        Player* first = universe->getPlayer(0);
        for (const char* name : {"ALPHA", "BETA", "Gamma", "Delta"})
            ProductionTestKit::costlyStudy(first, name);
        // Built by hand because it needs a dependency: Locked can be researched only once ALPHA is
        // complete. The cost has to be set here too.
        auto* locked = new ResearchData;
        locked->m_Name = "Locked";
        locked->m_researchId = static_cast<int32_t>(ProductionTestKit::study("Locked"));
        locked->m_nCost = 100000;
        locked->m_pPlayer = first;
        locked->SetDependencies("ALPHA", "", "");
        first->m_ResearchManager.AddResearchItem(locked);
        const int32_t family = ProductionTestKit::buildFamily("KITWORK");
        ProductionTestKit::buildItem(first, "Kit_Other", BuildData::BuildShip, family);
        for (const char* bay : {"KIT_BAY_A", "KIT_BAY_B", "KIT_ARRAY"})
            ProductionTestKit::buildItem(first, bay, BuildData::BuildSubSystem, family);
        // Loaded last, when squadrons, research and build items are in place.
        EXPECT_TRUE(host->LoadScript(scripts.write("player.lua", kPlayerScript)));
    }

    // Also used to reach a group again by name: tests push squadrons through it and read them back
    // with members(), which looks the group up without adding it.
    ENTGroup* group(const char* name) { return universe->getENTGroupManager().addENTGroup(name); }
    // Names are joined in the group's own order, so an expected "a b c" checks the order as well
    // as the content. A group that does not exist gives "(none)", which keeps it apart from an
    // empty one.
    std::string members(const char* name)
    {
        const ENTGroup* g = universe->getENTGroupManager().getENTGroup(name);
        if (g == nullptr)
            return "(none)";
        std::string out;
        for (Squadron* squadron : g->getSquadrons())
            out += (out.empty() ? "" : " ") + squadron->m_name;
        return out;
    }
    // The result travels through the script global r, so the expression must yield a number. Calls
    // without a result go straight to host.run instead.
    double eval(const std::string& expression)
    {
        EXPECT_TRUE(host.run(("r = " + expression).c_str())) << expression;
        return host.number("r");
    }
    std::string text(const std::string& expression)
    {
        EXPECT_TRUE(host.run(("s = " + expression).c_str())) << expression;
        return host.text("s");
    }
    ResearchManager& research() { return universe->getPlayer(0)->m_ResearchManager; }
    std::string names(const std::list<ResearchData*>& items) { return ProductionTestKit::names(items); }

    // Before the world: the carrier's formation reads it until the universe goes.
    StaticParadeData parade;
    // Three players make 0 to 2 the valid indexes and 3 the first one outside. Members are
    // destroyed in reverse order, so the host and its script state go before the world they act
    // on.
    SimKit::World world{3};
    SagaKit::ScriptFolder scripts;
    // Holds a to f at indexes 0 to 5 in spawn order. Squadrons that a test spawns itself, such as
    // the carrier, are not added.
    std::vector<Squadron*> squad;
    SagaKit::Host host;
};

// A table of calls: each result and the one trace line it writes (none when null).
TEST_F(PlayerLibraryScripts, PlayersByIndexAndTheirUnits)
{
    universe->getPlayer(-1)->setNumResourceUnits(QV2_Fixed<10>(70));
    // Failure does not look the same everywhere. Most calls answer 0 with a trace, but
    // Player_GatheredRUs(12) answers 0 silently, and the difficulty of a bad index is a silent -1,
    // since 0 is a real answer there. 4294967295 is 2^32 - 1, the same 32 bits as -1, so it must
    // reach the neutral player and its 70 units.
    const struct {
        const char* call;
        double result;
        const char* trace;
    } rows[] = {
        {"Player_GetRU(-1)", 70, nullptr},
        {"Player_GetRU(4294967295)", 70, nullptr},
        {"Player_GetRU(3)", 0, "Player_GetRU: could not find player (3)"},
        {"Player_IsAlive(0)", 1, nullptr},
        {"Player_IsAlive(9)", 0, "Player_IsAlive: unable to find player 9"},
        {"Player_GetRace(1)", 2, nullptr},
        {"Player_GetRace(5)", 0, "Player_GetRace: could not get player 5"},
        {"Player_NumberOfAwakeShips(0)", 5, nullptr},
        {"Player_NumberOfAwakeShips(-2)", 0, "Player_NumberOfAwakeShips: could not get player -2"},
        {"Player_GatheredRUs(0)", 0, nullptr},
        {"Player_GatheredRUs(12)", 0, nullptr},
        {"Player_GetLocalPlayerID()", 0, nullptr},
        {"Player_GetLevelOfDifficulty(0)", 0, nullptr},
        {"Player_GetLevelOfDifficulty(3)", -1, nullptr},
        {"Player_GetLevelOfDifficulty(-1)", -1, nullptr},
    };
    for (const auto& row : rows) {
        // A new capture for each row keeps an earlier row's trace from satisfying a later one.
        // Rows without a trace demand no output at all, not just none from the called function.
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(eval(row.call), row.result) << row.call;
        if (row.trace != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << row.call;
        } else {
            EXPECT_TRUE(diagnostics.lines().empty()) << row.call;
        }
    }
}

TEST_F(PlayerLibraryScripts, UnitsAreStoredTimes1024AndClampedWhereTheyWouldWrap)
{
    // Amounts are kept in 32 signed bits with 10 of them for the fraction. 2097151 * 1024 still
    // fits, but 2097152 * 1024 is 2^31 and does not, so it is clamped to 2097151 and traced. The
    // negative limit is the mirror value, -2097151. A fraction is dropped without a trace: 1500.75
    // is stored as 1500 * 1024 = 1536000.
    const struct {
        double amount;
        int32_t whole;
        bool traced;
    } rows[] = {
        {1500, 1500, false},
        {0, 0, false},
        {2097151, 2097151, false},
        {2097152, 2097151, true},
        {5e9, 2097151, true},
        {1500.75, 1500, false},
        {-3000000, -2097151, true},
    };
    for (const auto& row : rows) {
        SimKit::Diagnostics diagnostics;
        // std::to_string writes plain decimals, so 5e9 reaches the script as 5000000000.000000.
        host.run(("Player_SetRU(1, " + std::to_string(row.amount) + ")").c_str());
        EXPECT_EQ(eval("Player_GetRU(1)"), row.whole) << row.amount;
        EXPECT_EQ(universe->getPlayer(1)->getNumResourceUnitsFixedPoint().Raw(), row.whole * 1024) << row.amount;
        EXPECT_EQ(diagnostics.contains("do not fit"), row.traced) << row.amount;
    }
}

TEST_F(PlayerLibraryScripts, DifficultyFollowsTheSlot)
{
    GamePlayerInfo* slot = GameSettings::Instance()->GetGPInfoFromPlayerID(1);
    slot->slotType = GameSettings::PST_Computer;
    slot->difficulty = 2;
    // For a computer slot the answer is the stored difficulty plus one, 2 giving 3. Once the slot
    // is open the answer is -1, although the stored difficulty is still 2.
    EXPECT_EQ(eval("Player_GetLevelOfDifficulty(1)"), 3);
    slot->slotType = GameSettings::PST_Open;
    EXPECT_EQ(eval("Player_GetLevelOfDifficulty(1)"), -1);
}

// A batch of three counts once: every call takes a fresh universe token, so the count is the same
// each time.
TEST_F(PlayerLibraryScripts, SquadronCountsTakeABatchOnce)
{
    ShipBatch* batch = ShipBatch::createBatch(3, nullptr);
    for (int i = 0; i < 3; ++i)
        squad[static_cast<size_t>(i)]->assignBatch(batch, true);
    // Passing false must read the token without advancing it: the difference checked below is
    // exactly the two script calls in between.
    const uint32_t before = universe->getUniqueToken(false);
    EXPECT_EQ(eval("Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, 'Kit_Group')"), 1);
    EXPECT_EQ(eval("Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, 'Kit_Group')"), 1);
    EXPECT_EQ(universe->getUniqueToken(false), before + 2);
    EXPECT_EQ(eval("Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, 'Kit_Other')"), 1);
    EXPECT_EQ(eval("Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(1, 'Kit_Group')"), 1);
    // A sleeping squadron counts too; one whose batch was taken from it does not.
    universe->getPlayer(1)->anesthetizeSquadronOnly(squad[5]);
    EXPECT_EQ(eval("Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(1, 'Kit_Group')"), 1);
    // f is player 1's only Kit_Group squadron, so this flag alone takes the count from 1 to 0.
    squad[5]->m_batchLost = true;
    EXPECT_EQ(eval("Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(1, 'Kit_Group')"), 0);
}

TEST_F(PlayerLibraryScripts, FillsAndFiltersWalkTheAwakeSquadrons)
{
    group("g");
    const struct {
        const char* call;
        double result;
        const char* g;
        const char* trace;
    } rows[] = {
        {"Player_FillShipsByType('g', 0, 'KIT_GROUP')", 3, "a b c", nullptr},
        {"Player_FillShipsByType('g', 1, 'kit_other')", 0, "", nullptr},
        {"Player_FillShipsByType('nosuch', 0, 'Kit_Group')", 0, "", "Player_FillShipsByType: could not find entgroup (nosuch)"},
        {"Player_FillShipsByType('g', 7, 'Kit_Group')", 0, "", "Player_FillShipsByType: unable to find player 7"},
        {"Player_GetShipsByFilterInclude(0, 'g', 'ShipType', 'Kit_Other')", 1, "d", nullptr},
        {"Player_GetShipsByFilterExclude(0, 'g', 'ShipType', 'Kit_Group')", 2, "d e", nullptr},
        {"Player_GetShipsByFilterInclude(0, 'g', 'NoSuchFilter', '')", 0, "", "Player_GetShipsByFilter: bad filter type (NoSuchFilter)"},
        {"Player_GetShipsByFilterInclude(5, 'g', 'NoFilter', '')", 0, "", "Player_GetShipsByFilter: unable to find player 5"},
        {"Player_GetShipsByFilterInclude(0, 'nosuch', 'NoFilter', '')", 0, "", "Player_GetShipsByFilter: could not find entgroup (nosuch)"},
    };
    for (const auto& row : rows) {
        // f belongs to player 1 and is put in before every call, so a row expecting "" or only
        // player 0's squadrons proves that the call emptied the group first. That holds for an
        // unknown player and a bad filter name too.
        group("g")->getSquadrons().push_back(squad[5]);
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(eval(row.call), row.result) << row.call;
        // A call on 'nosuch' never touches g, which still holds the f pushed above, so its content
        // is not compared. The next row that names g clears it again.
        if (std::string(row.call).find("'nosuch'") == std::string::npos) {
            EXPECT_EQ(members("g"), row.g) << row.call;
        }
        if (row.trace != nullptr) {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << row.call;
        } else {
            EXPECT_TRUE(diagnostics.lines().empty()) << row.call;
        }
    }
    // A run-time group of the type, named by the counter.
    EXPECT_EQ(text("Player_GetShipsByType(0, 'Kit_Group')"), "rtent0");
    // The 0 in the name holds only while nothing earlier in this test makes a run-time group.
    EXPECT_EQ(members("rtent0"), "a b c");
}

// A squadron that lost its ship fails every filter, so the exclude form adds it.
TEST_F(PlayerLibraryScripts, ExcludeAddsSquadronsWithoutAShip)
{
    group("g");
    // The ship is kept and put back at the end, so the squadron is whole again before the world is
    // torn down. The checks in between are EXPECT, not ASSERT, so a failure still reaches that
    // line.
    Ship* ship = squad[1]->m_ship;
    squad[1]->m_ship = nullptr;
    // a, c and e are not Kit_Other, and b fails the filter for want of a ship, which makes four;
    // only d is left out. The include form below drops b for the same reason and finds two.
    EXPECT_EQ(eval("Player_GetShipsByFilterExclude(0, 'g', 'ShipType', 'Kit_Other')"), 4);
    EXPECT_EQ(members("g"), "a b c e");
    EXPECT_EQ(eval("Player_GetShipsByFilterInclude(0, 'g', 'ShipType', 'Kit_Group')"), 2);
    EXPECT_EQ(members("g"), "a c");
    squad[1]->m_ship = ship;
}

TEST_F(PlayerLibraryScripts, VolumesAndProximity)
{
    // The sphere spans x from 50 to 350 and so takes a, b and c at 100, 200 and 300, but not d at
    // 400. The cube sits on e at 500, and f at 600 lies outside it, which is why player 1 gets 0.
    host.run("Volume_AddSphere('near', {200, 0, 0}, 150) Volume_AddCube('box', {500, 0, 0}, 20)");
    group("g");
    group("centre")->getSquadrons().push_back(squad[0]);
    group("empty");
    host.run("Player_FillEntGroupInVolume('g', 0, 'near')");
    EXPECT_EQ(members("g"), "a b c");
    EXPECT_EQ(eval("Player_IsShipInVolume(0, 'box')"), 1);
    EXPECT_EQ(eval("Player_IsShipInVolume(1, 'box')"), 0);
    {
        SimKit::Diagnostics diagnostics;
        EXPECT_EQ(eval("Player_IsShipInVolume(0, 'nowhere')"), 0);
        EXPECT_TRUE(diagnostics.contains("Player_IsShipInVolume: could not find volume (nowhere)"));
        host.run("Player_FillEntGroupInVolume('g', 0, 'nowhere')");
        EXPECT_TRUE(diagnostics.contains("Player_FillEntGroupInVolume: could not find volume (nowhere)"));
        // An unknown volume still empties the group, which held a, b and c until this call.
        EXPECT_EQ(members("g"), "");
    }
    // The result is a yes or no, not a count: it is 1 although two squadrons are found. The
    // centre's own squadron a is included, and so is b, whose position is exactly 100 away.
    EXPECT_EQ(eval("Player_FillProximityEntGroup('g', 0, 'centre', 100)"), 1);
    EXPECT_EQ(members("g"), "a b");
    // Player 1's f is 500 from the centre. Finding nothing answers 0 and empties the group, unlike
    // the empty centre below, which also answers 0 but keeps what was there.
    EXPECT_EQ(eval("Player_FillProximityEntGroup('g', 1, 'centre', 100)"), 0);
    EXPECT_EQ(members("g"), "");
    group("g")->getSquadrons().push_back(squad[4]);
    EXPECT_EQ(eval("Player_FillProximityEntGroup('g', 0, 'empty', 100)"), 0);
    EXPECT_EQ(members("g"), "e") << "an empty centre leaves the group";
}

// The carrier's hold stays docked always; what fits docks at once and the rest parades round it.
TEST_F(PlayerLibraryScripts, InstantDockAndParade)
{
    ShipStatic* carrierType = SquadronKit::AbleType("Kit_Carrier");
    // Hold and formation are put on the type before the carrier is spawned from it; the checks
    // below need the ship to have a hold.
    carrierType->setShipHoldStatic(new ShipHoldStatic());
    StaticParadeSlotData behind;
    behind.position = vector3(0, 0, -500);
    behind.heading = vector3(0, 0, 1);
    behind.growth = vector3(0, 1, 0);
    behind.spacing = 50.0f;
    parade.addSlotData("misc", behind);
    carrierType->paradeData = &parade;
    Squadron* carrier = SquadronKit::Spawn("Kit_Carrier", 0, vector3(0, 500, 0));
    carrier->m_name = "k";
    group("carrier")->getSquadrons().push_back(carrier);
    host.run("Player_InstantDockAndParade(0, 'carrier', 1)");
    ShipHold* hold = carrier->getLeadShip()->getShipHold();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->getAutoLaunch(), ShipHoldStayDockedAlways);
    for (size_t i = 0; i < 5; ++i) {
        // Either outcome is accepted, so the test does not depend on how many squadrons the hold
        // takes. What it rules out is one of player 0's squadrons being left with neither a berth
        // nor a parade command.
        const bool docked = hold->m_squadsInHold.has(squad[i]);
        const Command* parade = squad[i]->tryToGetCommand(COMMAND_Parade);
        EXPECT_TRUE(docked || parade != nullptr) << squad[i]->m_name;
    }
    EXPECT_EQ(squad[5]->tryToGetCommand(COMMAND_Parade), nullptr) << "another player's squadron stays";
    SimKit::Diagnostics diagnostics;
    // The group exists but is empty, and the one call must then write both of the traces below.
    group("none");
    host.run("Player_InstantDockAndParade(0, 'none', 0)");
    EXPECT_TRUE(diagnostics.contains("Player_InstantDockAndParade: ent group was empty (none)"));
    EXPECT_TRUE(diagnostics.contains("Player_InstantDockAndParade: could not find any ships in (none)"));
}

// The resources keep their values; asteroids count as harvest (2), salvage as salvage (4).
TEST_F(PlayerLibraryScripts, GatheringCreditsEveryResourceAndLeavesIt)
{
    // The resource value and latch points belong to the asteroid type, so the plain record has to
    // be one. Both are set before the rock is spawned.
    auto* rockType = dynamic_cast<AsteroidStatic*>(SimKit::plainRecord(EntType::Asteroid, "kit_rock", 500.0f));
    ASSERT_NE(rockType, nullptr);
    rockType->resourceValue = 300;
    // A resource holds units only while a ship could latch onto it.
    LatchManager::LatchPoint latch;
    latch.position = vector3(0, 60, 0);
    rockType->latchPoints = {latch};
    Resource* rock = SpawnAsteroid("kit_rock", vector3(0, 0, 900), vector3::zero, matrix3::ident, vector3::zero, 300,
                                   false, false);
    ASSERT_NE(rock, nullptr);
    // Starting from 0 makes the sums exact: the first call credits the rock's 300, and the second
    // credits the same 300 again, giving 600, because gathering takes nothing out of the resource.
    universe->getPlayer(2)->setNumResourceUnits(QV2_Fixed<10>(0));
    host.run("Player_InstantlyGatherAllResources(2)");
    EXPECT_EQ(eval("Player_GetRU(2)"), 300);
    host.run("Player_InstantlyGatherAllResourcesAllTypes(2)");
    EXPECT_EQ(eval("Player_GetRU(2)"), 600);
    EXPECT_EQ(rock->getResourceValue().Whole(), 300) << "the resource keeps its value";
    SimKit::Diagnostics diagnostics;
    host.run("Player_InstantlyGatherAllResources(8)");
    EXPECT_TRUE(diagnostics.contains("Player_InstantlyGatherAllResources: could not get player 8"));
}

TEST_F(PlayerLibraryScripts, NamesRulesOfEngagementAndVision)
{
    // The names stay in script globals for the checks below. Player 6 does not exist, so missing
    // must be nil, not an empty name.
    host.run("Player_SetPlayerName(1, 'Keeper') n = Player_GetName(1) missing = Player_GetName(6)");
    EXPECT_EQ(universe->getPlayer(1)->m_name, L"Keeper");
    EXPECT_EQ(eval("tag(n) == tag(Player_GetName(0))"), 1) << "a wchar_t user value";
    EXPECT_EQ(eval("missing == nil"), 1);
    const uint16_t vision = universe->getPlayer(0)->m_sharedVision;
    host.run("Player_SetGlobalROE(0, PassiveROE) Player_SetGlobalStance(0, EvasiveStance)");
    for (size_t i = 0; i < 5; ++i) {
        // Both settings share the one m_tactics word, in bits 0 to 3 and bits 8 to 11. Checking
        // both fields after both calls shows that neither call overwrites the other's bits.
        EXPECT_EQ(squad[i]->m_tactics & 0xFu, 2u) << squad[i]->m_name;
        EXPECT_EQ((squad[i]->m_tactics >> 8) & 0xFu, 1u) << squad[i]->m_name;
    }
    SimKit::Diagnostics diagnostics;
    host.run("Player_ShareVision(0, 1, 1) Player_ShareVision(0, 2, 0)");
    EXPECT_TRUE(diagnostics.lines().empty());
    // Valid players are accepted without a trace, yet the shared vision field is the same right
    // after the calls. A test that needs the new value cannot read it at this point.
    EXPECT_EQ(universe->getPlayer(0)->m_sharedVision, vision) << "the request changes nothing";
    host.run("Player_ShareVision(0, 3, 1)");
    EXPECT_TRUE(diagnostics.contains("Player_ShareVision: no player with index 3"));
    // Without a game's network the chat line goes nowhere.
    host.run("Player_AddLocalChatMessage('%s says', Player_GetName(0))");
}

// A wide-string argument must be the tagged user value; counts and forms are the binding's.
TEST_F(PlayerLibraryScripts, WrongArgumentsRaiseTheUsageError)
{
    // The rows cover different ways to be wrong: a missing argument, text in place of a number, a
    // plain string in place of the wide user value, a colour table with two entries, and a missing
    // last argument.
    const char* calls[] = {
        "Player_GetRU()",
        "Player_GetRU('nine')",
        "Player_SetRU(0)",
        "Player_AddLocalChatMessage('%s', 'plain text')",
        "Player_SetTeamColours(0, {1, 0}, {0, 1, 0})",
        "Race_GetName()",
        "Player_RestrictResearchOption(0)",
        "Ent_GetStaticNumber('Kit_Group', 'x')",
    };
    for (const char* call : calls) {
        // The error function is a lambda without captures, which can still use a static local.
        // Being static it outlives each pass of the loop, so it is cleared for every call.
        static std::string all;
        all.clear();
        LuaSetErrorFunc([](const char* text) { all += text; });
        EXPECT_FALSE(host.run(call)) << call;
        // Taken out again before the next call, so the lambda does not go on collecting errors
        // from other code.
        LuaSetErrorFunc(nullptr);
        // Everything before the first bracket, so "Player_SetRU(0)" gives "Player_SetRU"; the
        // error text has to name the function that was called.
        const std::string name = std::string(call).substr(0, std::string(call).find('('));
        EXPECT_NE(all.find(name), std::string::npos) << call << ": " << all;
    }
}

TEST_F(PlayerLibraryScripts, ResearchListsCutAtEveryComma)
{
    struct Row {
        const char* call;
        const char* restricted;
        const char* done;
        std::vector<const char*> traces;
    };
    // Cutting at every comma makes 'ALPHA,beta,' three names, the last one empty and traced.
    // Spaces are kept, so ' BETA' is not BETA. An empty name ends a grant: 'ALPHA,,BETA' grants
    // ALPHA only. A name that is merely unknown does not: ' BETA,Gamma' traces the first and still
    // grants Gamma. A wholly empty argument holds no names and traces nothing.
    const Row rows[] = {
        {"Player_RestrictResearchOption(0, 'ALPHA,beta,')", "ALPHA BETA", "",
         {"Player_RestrictResearchOption: could not find research to restrict ()"}},
        {"Player_RestrictResearchOption(0, 'ALPHA, BETA')", "ALPHA", "", {}},
        {"Player_GrantResearchOption(0, 'ALPHA,,BETA')", "", "ALPHA", {"Player_GrantResearchOption: could not find research item ()"}},
        {"Player_GrantResearchOption(0, ' BETA,Gamma')", "", "ALPHA Gamma",
         {"Player_GrantResearchOption: unable to grant ( BETA)"}},
        {"Player_GrantResearchOption(0, 'nothing')", "", "ALPHA Gamma", {"Player_GrantResearchOption: unable to grant (nothing)"}},
        {"Player_UnrestrictResearchOption(0, 'Delta')", "", "ALPHA Gamma",
         {"Player_UnrestrictResearchOption: unable to unrestrict (Delta)"}},
        {"Player_Research(0, ',BETA')", "", "ALPHA Gamma", {"Player_Research: could not find research item ()"}},
        {"Player_CancelResearch(0, 'BETA')", "", "ALPHA Gamma", {"Player_CancelResearch: unable to cancel (BETA)"}},
        {"Player_RestrictResearchOption(7, 'ALPHA')", "", "ALPHA Gamma", {"Player_RestrictResearchOption: unable to find player 7"}},
        {"Player_GrantResearchOption(0, '')", "", "ALPHA Gamma", {}},
    };
    // Granted items stay granted from row to row; restrictions are lifted before each row.
    for (const Row& row : rows) {
        // The loop walks a copy, because lifting a restriction changes the manager's own list.
        for (ResearchData* item : std::list<ResearchData*>(research().getRestrictedResearch()))
            research().UnrestrictResearch(static_cast<uint32_t>(item->m_researchId));
        SimKit::Diagnostics diagnostics;
        EXPECT_TRUE(host.run(row.call)) << row.call;
        EXPECT_EQ(names(research().getRestrictedResearch()), row.restricted) << row.call;
        EXPECT_EQ(names(research().getCompletedResearch()), row.done) << row.call;
        if (row.traces.empty()) {
            EXPECT_TRUE(diagnostics.lines().empty()) << row.call;
        }
        for (const char* trace : row.traces) {
            // Counted, not just searched for, so a trace written twice for one call fails the row.
            size_t count = 0;
            for (const std::string& line : diagnostics.lines())
                count += line.find(trace) != std::string::npos ? 1 : 0;
            EXPECT_EQ(count, 1u) << row.call << " writes once: " << trace;
        }
    }
    EXPECT_EQ(names(research().getResearchQueue()), "") << "the list stopped before BETA";
}

// A failed restriction traces only with the "debug" option.
TEST_F(PlayerLibraryScripts, AFailedRestrictionTracesOnlyWhenDebugging)
{
    // A completed item cannot be restricted, which gives both halves of the test the same failing
    // call.
    host.run("Player_GrantResearchOption(0, 'ALPHA')");
    {
        SimKit::Diagnostics diagnostics;
        host.run("Player_RestrictResearchOption(0, 'ALPHA')");
        EXPECT_TRUE(diagnostics.lines().empty());
    }
    // The flag is global, so it is set only around the second call and cleared again for the tests
    // that follow.
    g_DebugCmdLine = true;
    {
        SimKit::Diagnostics diagnostics;
        host.run("Player_RestrictResearchOption(0, 'ALPHA')");
        EXPECT_TRUE(diagnostics.contains("Player_RestrictResearchOption: unable to restrict (ALPHA)"));
    }
    g_DebugCmdLine = false;
}

TEST_F(PlayerLibraryScripts, ResearchQueriesCompareNamesExactlyAndIdsWithoutCase)
{
    host.run("Player_GrantResearchOption(0, 'alpha') Player_Research(0, 'BETA')");
    // A started item joins the queue on the research manager's next tick.
    research().update(0.05f);
    // ALPHA is complete at this point. Player_HasResearch wants the exact spelling and answers 0
    // for 'Alpha', while the completion query goes by id and accepts 'alpha'. Locked can be
    // researched here only because the grant of ALPHA met its dependency.
    const struct {
        const char* call;
        double result;
    } rows[] = {
        {"Player_HasResearch(0, 'ALPHA')", 1},
        {"Player_HasResearch(0, 'Alpha')", 0},
        {"Player_ResearchOptionIsComplete(0, 'alpha')", 1},
        {"Player_CanResearch(0, 'Gamma')", 1},
        {"Player_CanResearch(0, 'Locked')", 1},
        {"Player_HasQueuedResearch(0, 'BETA')", 1},
        {"Player_IsResearching(0)", 1},
        {"Player_IsResearching(1)", 0},
        {"Player_GetResearchCost(0, 'gamma')", 100000},
        {"Player_ResearchOptionIsRestricted(0, 'Gamma')", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(eval(row.call), row.result) << row.call;
    // Both names are spelled in a different case from the registered items, yet reach them.
    // Cancelling takes BETA off the queue at once, with no tick needed in between.
    host.run("Player_SetResearchCost(0, 'GAMMA', 250) Player_CancelResearch(0, 'beta')");
    EXPECT_EQ(eval("Player_GetResearchCost(0, 'Gamma')"), 250);
    EXPECT_EQ(eval("Player_HasQueuedResearch(0, 'BETA')"), 0);
    SimKit::Diagnostics diagnostics;
    EXPECT_EQ(eval("Player_GetResearchCost(0, 'Nothing')"), 0);
    EXPECT_TRUE(diagnostics.contains("Player_GetResearchCost: bad researchID for (Nothing)"));
    host.run("Player_SetResearchCost(0, 'Nothing', 5)");
    EXPECT_TRUE(diagnostics.contains("Player_SetResearchCost: bad researchID for (Nothing)"));
}

// Restricting all touches only locked and available items; it writes nothing.
TEST_F(PlayerLibraryScripts, RestrictAllLeavesDoneAndQueuedItems)
{
    // With Gamma done and Delta queued after the tick, ALPHA, BETA and Locked are left. Those are
    // the three restricted items counted below.
    host.run("Player_GrantResearchOption(0, 'Gamma') Player_Research(0, 'Delta')");
    research().update(0.05f);
    SimKit::Diagnostics diagnostics;
    host.run("Player_RestrictAllResearch(0, 1)");
    EXPECT_TRUE(diagnostics.lines().empty());
    EXPECT_EQ(names(research().getCompletedResearch()), "Gamma");
    EXPECT_EQ(names(research().getResearchQueue()), "Delta");
    EXPECT_EQ(research().getPendingResearch().size(), 0u);
    EXPECT_EQ(research().getLockedResearch().size(), 0u);
    EXPECT_EQ(research().getRestrictedResearch().size(), 3u);
    // Granting everything passes over the three restricted items but does complete Delta, although
    // it was only queued.
    host.run("Player_GrantAllResearch(0)");
    EXPECT_EQ(research().getRestrictedResearch().size(), 3u) << "restricted items stay restricted";
    EXPECT_EQ(names(research().getCompletedResearch()), "Gamma Delta");
}

TEST_F(PlayerLibraryScripts, BuildOptionsByTypeAndByTypeString)
{
    BuildManager& build = universe->getPlayer(0)->m_BuildManager;
    const auto id = [](const char* name) { return ProductionTestKit::thing(name); };
    // One list mixes a subsystem type string, a ship type and an unknown name. 'KITBAY' matches
    // both bays through their type string whatever its case, and the ship type after it is
    // restricted as well.
    host.run("Player_RestrictBuildOption(0, 'KITBAY,Kit_Other,unknown')");
    EXPECT_TRUE(build.IsRestricted(id("KIT_BAY_A")));
    EXPECT_TRUE(build.IsRestricted(id("KIT_BAY_B")));
    EXPECT_FALSE(build.IsRestricted(id("KIT_ARRAY")));
    EXPECT_EQ(eval("Player_BuildOptionIsRestricted(0, 'Kit_Other')"), 1);
    // Kit_Other is still restricted from the call above, so the 1 shows that this query looks at
    // research alone.
    EXPECT_EQ(eval("Player_HasResearchPrequisitesToBuild(0, 'Kit_Other')"), 1) << "restricted or not";
    host.run("Player_UnrestrictBuildOption(0, 'kitbay')");
    EXPECT_FALSE(build.IsRestricted(id("KIT_BAY_A")));
    SimKit::Diagnostics diagnostics;
    // An unknown type gives the same 0 as an unrestricted one; only the trace tells them apart.
    EXPECT_EQ(eval("Player_BuildOptionIsRestricted(0, 'NoSuchType')"), 0);
    EXPECT_TRUE(diagnostics.contains("Player_BuildOptionIsRestricted: unable to check build option NoSuchType"));
    EXPECT_EQ(eval("Player_HasQueuedBuild(0, '')"), 0);
    EXPECT_TRUE(diagnostics.contains("Player_HasQueuedBuild: could not identify ship ()"));
}

TEST_F(PlayerLibraryScripts, BuildQueuesPauseAndRunAgain)
{
    // Squadron e is the fixture's builder, and the pointer is held across the script calls to
    // watch their effect on its queue.
    const BuildQueue* queue = squad[4]->getLeadShip()->getBuildQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(eval("Player_HasShipWithBuildQueue(0)"), 1);
    EXPECT_EQ(eval("Player_HasShipWithBuildQueue(1)"), 0);
    host.run("Player_PauseBuildQueues(0)");
    // A builder has two queues to check, 0 and 1. Both must be paused here, and after the unpause
    // neither may be.
    EXPECT_TRUE(queue->isQueuePaused(0) && queue->isQueuePaused(1));
    host.run("Player_UnpauseBuildQueues(0)");
    EXPECT_FALSE(queue->isQueuePaused(0) || queue->isQueuePaused(1));
    EXPECT_EQ(eval("Player_HasQueuedBuild(0, 'Kit_Other')"), 0);
    SimKit::Diagnostics diagnostics;
    host.run("Player_PauseBuildQueues(4)");
    // The trace names Player_PauseAllBuildQueues, not the Player_PauseBuildQueues the script
    // calls, so searching for the called name would not find it.
    EXPECT_TRUE(diagnostics.contains("Player_PauseAllBuildQueues: unable to find player 4"));
}

// Races from a data folder the test writes: the reserved slot 0, -1 outside, letter case.
TEST_F(PlayerLibraryScripts, RacesAndStaticData)
{
    // Races are global. They are reset here so that only the two files below count, and again at
    // the end so that these races do not reach other tests.
    Race::Reset();
    StaticDataTest::DataFolder data;
    // The sort numbers put Alpha at index 1 and Beta at 2; with the reserved slot 0 that makes the
    // count of 3. Player 0 is of race 1 and player 1 of race 2, so the PlayerRace rows read Alpha
    // for the one and the untagged Beta for the other.
    data.Write("Scripts/Races/Alpha.lua", "Symbolic_Name = \"Alpha\"\nPrefix = \"alp_\"\nTags = \"space,Old\"\n"
                                          "Number_Properties = { cfg_race_index_sort = 1, Speed = 4 }\n"
                                          "String_Properties = { Path = \"data:alpha\" }\n");
    data.Write("Scripts/Races/Beta.lua", "Symbolic_Name = \"Beta\"\nNumber_Properties = { cfg_race_index_sort = 2 }\n");
    Race::ReFilter("", "", nullptr, nullptr);
    EntStatic* type = staticFind("KIT_GROUP", 1u);
    ASSERT_NE(type, nullptr);
    type->tags = TagManager::TagSetCreate(nullptr);
    TagManager::TagSetAddTags(type->tags, "Fighter");
    type->numberProperties = PropManager::NumPropsCreate(nullptr);
    type->numberProperties->props.push_back({PropManager::NumPropsGenCRC("Reach"), 12.0f, 0.0f});
    // The property was pushed straight into the list, so the list is marked dirty by hand before
    // the query for 'reach' looks it up.
    type->numberProperties->dirty = 1;
    // The last argument of a number or string query is its default, returned for a missing key,
    // race or player alike. Tags and keys ignore letter case, but the Ent_ functions want the type
    // name as 'KIT_GROUP': 'Kit_Group' finds no tag. Asking for 'key' twice with different
    // defaults shows that the first default is not remembered.
    const struct {
        const char* call;
        const char* expected;
    } rows[] = {
        {"Race_GetCount()", "3"},
        {"Race_GetName(1)", "Alpha"},
        {"Race_GetName(-1)", ""},
        {"Race_GetName(4294967295)", ""},
        {"Race_GetName(0)", ""},
        {"Race_GetPrefix(1)", "alp_"},
        {"Race_DoesHaveTag(1, 'OLD')", "1"},
        {"Race_DoesHaveTag(1, '')", "0"},
        {"Race_GetNumber(1, 'SPEED', 9)", "4"},
        {"Race_GetNumber(1, 'missing', 9)", "9"},
        {"Race_GetNumber(7, 'Speed', 8)", "8"},
        {"Race_GetString(1, 'path', 'none')", "data:alpha"},
        {"Race_GetString(2, 'path', 'none')", "none"},
        {"PlayerRace_GetString(0, 'Path', 'none')", "data:alpha"},
        {"PlayerRace_GetNumber(9, 'Speed', 5)", "5"},
        {"PlayerRace_DoesHaveTag(0, 'space')", "1"},
        {"PlayerRace_DoesHaveTag(1, 'space')", "0"},
        {"Ent_DoesHaveTag('KIT_GROUP', 'FIGHTER')", "1"},
        {"Ent_DoesHaveTag('Kit_Group', 'FIGHTER')", "0"},
        {"Ent_DoesHaveTag('KIT_GROUP', '')", "0"},
        {"Ent_DoesHaveTag('NoSuchType', 'Fighter')", "0"},
        {"Ent_GetStaticNumber('KIT_GROUP', 'reach', 1)", "12"},
        {"Ent_GetStaticString('KIT_GROUP', 'key', 'first')", "first"},
        {"Ent_GetStaticString('KIT_GROUP', 'key', 'second')", "second"},
    };
    SimKit::Diagnostics diagnostics;
    for (const auto& row : rows) {
        // Appending an empty string turns a number into text, so one column can hold both kinds:
        // the count arrives as "3". A nil result would make the script line fail.
        EXPECT_TRUE(host.run(("s = " + std::string(row.call) + " .. ''").c_str())) << row.call;
        std::string value = host.text("s");
        EXPECT_EQ(value, row.expected) << row.call;
    }
    EXPECT_TRUE(diagnostics.lines().empty()) << "race and type queries never trace";
    Race::Reset();
}

}  // namespace

namespace {

// The console twin: only "Player_GetRU" and the constants, in a state that names it.
TEST_F(PlayerLibraryScripts, TheConsoleTwinHoldsOneFunctionAndTheConstants)
{
    // A state of its own, apart from the host's, which has the full player library. Only here can
    // Player_SetRU be missing.
    LuaConfig console("");
    ASSERT_TRUE(console.RegisterLibrary("luaplayer_console"));
    universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(42));
    // s starts as 'bound' and turns to 'nil' only if Player_SetRU is absent. Adding the two
    // constants checks both at once, since a missing one would be nil and the addition would stop
    // the script.
    EXPECT_TRUE(console.RunString("r = Player_GetRU(0) s = 'bound' if Player_SetRU == nil then s = 'nil' end c = PassiveROE + EvasiveStance", false));
    double value = 0;
    std::string kind;
    EXPECT_TRUE(console.GetDouble("r", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(console.GetString("s", kind));
    EXPECT_EQ(kind, "nil");
    EXPECT_TRUE(console.GetDouble("c", value));
    EXPECT_EQ(value, 3);
    // Taken out while the state still exists; the state itself goes at the end of the test.
    console.DeRegisterLibrary("luaplayer_console");
}

}  // namespace
