// The reactive fleet: scores by the military values, the counter choice, resource slots, the
// reference fleet's failures, and a campaign mission's load with its files written by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/LuaUniverse.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using SimKit::World;

// The cost is that of a whole batch, and the order of values is the one MakeType assigns and the
// score test reads back.
struct TypeRow {
    const char* name;
    bool military;
    int32_t cost, batch;
    int32_t values[7];  // fighter, corvette, frigate, neutral, anti-fighter, anti-corvette, anti-frigate
};

// Fighters come in batches of five; the cost of one is 250 / 5.
const TypeRow kTypes[] = {
    {"RF_FIGHTER", true, 250, 5, {4, 0, 0, 0, 1, 0, 0}},
    {"RF_CORVETTE", true, 300, 1, {0, 3, 0, 0, 6, 0, 0}},
    {"RF_FRIGATE", true, 1000, 1, {0, 0, 5, 1, 0, 2, 0}},
    {"RF_BOMBER", true, 500, 1, {0, 0, 0, 0, 0, 0, 7}},
    {"RF_COLLECTOR", false, 400, 1, {9, 9, 9, 9, 9, 9, 9}},
};

// The record is stored under its name, which is how Score, the Lua texts and GetEntStaticId find
// it afterwards. A type therefore has to be made before anything names it.
ShipStatic* MakeType(const TypeRow& row)
{
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, row.name));
    type->militaryUnit = row.military;
    type->buildCost = row.cost;
    type->buildBatch = row.batch;
    type->fighterValue = row.values[0];
    type->corvetteValue = row.values[1];
    type->frigateValue = row.values[2];
    type->neutralValue = row.values[3];
    type->antiFighterValue = row.values[4];
    type->antiCorvetteValue = row.values[5];
    type->antiFrigateValue = row.values[6];
    return type;
}

// The ships are added one at a time to an empty score, so a name given twice counts twice. The
// names must be among the records that the fixture has made.
ReactiveFleetScore Score(std::initializer_list<const char*> names)
{
    ReactiveFleetScore score;
    for (const char* name : names)
        score.addShip(static_cast<const ShipStatic*>(staticGet(EntType::Ship, name, false)));
    return score;
}

// The members are built before the constructor's body runs, so the world already stands when the
// types are made and the players are changed. The campaign is a singleton that outlives the
// fixture, which is why the destructor puts its fields back.
class ReactiveFleetTest : public ::testing::Test, private SimKit::WithView {
protected:
    ReactiveFleetTest() : level("mission")
    {
        for (const TypeRow& row : kTypes)
            MakeType(row);
        // The health of 1000 and the value of 200 serve different sums: a placed rock uses up a
        // tenth of its health from the amount, while its contents are a percentage of its value.
        auto* rock = static_cast<ResourceStatic*>(SimKit::plainRecord(EntType::Asteroid, "RF_ROCK", 1000.0f));
        rock->resourceValue = 200;
        // A rock that no ship can latch onto holds nothing.
        rock->latchPoints.assign(1, LatchManager::LatchPoint());
        SimKit::aliasFolder("rfkit", dir.Path());
        Campaign* campaign = Campaign::Instance();
        campaign->m_campaignName = "Kit Campaign";
        // Folder and difficulty together pick the file to read: here m01/referencefleetHard.lua in
        // the temporary directory. Both are set before PreLoad and before the fleet is
        // initialised.
        campaign->m_levelDirectory = "rfkit:m01";
        campaign->m_difficultyName = "Hard";
        campaign->PreLoad();
        ReactiveFleet::initialise();
        // The library is installed first and then registered with this Lua state; the level texts
        // need it for addReactiveFleetSlot and the other calls.
        LuaLoadLevelLib::Install();
        level.RegisterLibrary("lualoadlevel");
        // The kit's players start allied; the tests say who is whose ally.
        for (int32_t i = 0; i < 3; ++i)
            universe->getPlayer(i)->setAllies(0);
    }
    ~ReactiveFleetTest() override
    {
        ReactiveFleet::shutdown();
        Campaign* campaign = Campaign::Instance();
        campaign->m_campaignName.clear();
        campaign->m_levelDirectory.clear();
        campaign->m_difficultyName = "Normal";
        // The cleared names are published as well, so that the reactive fleet does not keep the
        // folder of a finished test.
        campaign->PublishToReactiveFleet();
        // The attributes are static and would carry over from a test whose script sets them, so
        // they go back to zero here.
        DtmLoad::s_attributes = 0;
        SimKit::removeAliasFolder("rfkit", dir.Path());
    }
    // Files land in the folder that the campaign names. Writing a name again replaces the text,
    // which lets a test change the reference fleet between two loads.
    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(dir / "m01");
        QvTest::WriteFile(dir / ("m01/" + name), text);
    }
    // The types are the test's records: no kit definitions stand behind unknown names.
    void RunLevel(const std::string& text)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with whatever
        // the script had done up to then.
        ASSERT_TRUE(level.RunString(text.c_str(), false)) << text;
    }
    // The instance is looked up on each call, because some tests shut the fleet down or initialise
    // it again. It must not be called while there is no instance.
    ReactiveFleet& fleet() { return *ReactiveFleet::instance(); }

    QvTest::TempDir dir;
    // Player 0 is the local player whose strength is measured; players 1 and 2 serve as enemies or
    // allies.
    World world{3};
    LuaConfig level;
};

// ---- Scores -------------------------------------------------------------------------------------

TEST_F(ReactiveFleetTest, AScoreAddsTheMilitaryValuesAndTheCostOfOneShip)
{
    // The fighter and frigate row costs 250 / 5 + 1000 = 1050. The collector has 9 in every value
    // and a cost of 400, so counting it by mistake would show in each figure.
    struct Row {
        std::initializer_list<const char*> ships;
        int32_t values[7];
        float cost;
    } rows[] = {
        {{"RF_FIGHTER"}, {4, 0, 0, 0, 1, 0, 0}, 50.0f},
        {{"RF_FIGHTER", "RF_FRIGATE"}, {4, 0, 5, 1, 1, 2, 0}, 1050.0f},
        // Not military: nothing at all.
        {{"RF_COLLECTOR"}, {0, 0, 0, 0, 0, 0, 0}, 0.0f},
        {{"RF_CORVETTE", "RF_COLLECTOR", "RF_BOMBER"}, {0, 3, 0, 0, 6, 0, 7}, 800.0f},
    };
    for (const Row& row : rows) {
        const ReactiveFleetScore s = Score(row.ships);
        const int32_t got[7] = {s.fighterValue,     s.corvetteValue,     s.frigateValue,     s.neutralValue,
                                s.antiFighterValue, s.antiCorvetteValue, s.antiFrigateValue};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(got[i], row.values[i]) << "value " << i << " of " << *row.ships.begin();
        EXPECT_EQ(s.cost, row.cost);
    }
    // Scaling truncates toward zero.
    ReactiveFleetScore odd;
    // 7 × 1.5 = 10.5 becomes 10, and -10.5 becomes -10, where rounding down would give -11. The
    // cost is a float and keeps its fraction.
    odd.fighterValue = 7;
    odd.antiCorvetteValue = -7;
    odd.cost = 3.0f;
    const ReactiveFleetScore scaled = odd.scaled(1.5f);
    EXPECT_EQ(scaled.fighterValue, 10);
    EXPECT_EQ(scaled.antiCorvetteValue, -10);
    EXPECT_EQ(scaled.cost, 4.5f);
}

TEST_F(ReactiveFleetTest, TheThreatCountsOnlyWhatTheOpponentDoesNotCounter)
{
    ReactiveFleetScore opponent;
    opponent.antiFighterValue = 3;
    opponent.antiCorvetteValue = 10;
    opponent.antiFrigateValue = 1;
    // Each class counts by what exceeds the opponent's value against it, not below zero, and
    // neutral strength counts in full. The fourth row is (4 - 1) + 3 = 6; in the last, the three
    // classes fall to nothing and the neutral 1 is left.
    struct Row {
        int32_t fighter, corvette, frigate, neutral, threat;
    } rows[] = {{5, 0, 0, 0, 2}, {2, 0, 0, 0, 0}, {0, 12, 0, 0, 2}, {0, 0, 4, 3, 6}, {1, 1, 1, 1, 1}};
    for (const Row& row : rows) {
        ReactiveFleetScore s;
        s.fighterValue = row.fighter;
        s.corvetteValue = row.corvette;
        s.frigateValue = row.frigate;
        s.neutralValue = row.neutral;
        EXPECT_EQ(s.threatTo(opponent), row.threat) << row.fighter << "," << row.corvette << "," << row.frigate;
    }
}

// ---- Counter choice -----------------------------------------------------------------------------

TEST_F(ReactiveFleetTest, TheCounterChoiceTakesTypesThatRaiseTheThreatByWeight)
{
    // The score is that of a single ship of the type, because a choice is judged by what one more
    // such ship adds to the threat.
    auto entry = [](const char* name, float weight) {
        ReinforcementShipList::ReinforcementShipType type;
        type.typeId = Qv2Identify::GetEntStaticId(name);
        type.weight = weight;
        type.score = Score({name});
        return type;
    };
    // The opponent counters fighters and corvettes fully, frigates not at all.
    ReactiveFleetScore opponent;
    opponent.antiFighterValue = 100;
    opponent.antiCorvetteValue = 100;
    const ReactiveFleetScore enemy;
    // Against this opponent a frigate adds 5 + 1 = 6 to the threat. A fighter's 4 and a corvette's
    // 3 are swallowed by the 100s, and a bomber has just its anti-frigate value, which is no
    // threat. When no type raises the threat, all of them become candidates.
    struct Row {
        const char* what;
        std::vector<ReinforcementShipList::ReinforcementShipType> list;
        const char* expected;
    } rows[] = {
        {"only the frigate improves", {entry("RF_FIGHTER", 5), entry("RF_FRIGATE", 1), entry("RF_CORVETTE", 5)},
         "RF_FRIGATE"},
        {"a weightless first candidate yields", {entry("RF_FRIGATE", 0), entry("RF_FIGHTER", 1), entry("RF_FRIGATE", 2)},
         "RF_FRIGATE"},
        {"none improves: the only weighted type of all", {entry("RF_FIGHTER", 0), entry("RF_BOMBER", 3)}, "RF_BOMBER"},
        {"a weightless type is chosen when it is the only candidate", {entry("RF_FRIGATE", 0), entry("RF_BOMBER", 4)},
         "RF_FRIGATE"},
    };
    for (const Row& row : rows) {
        ReinforcementShipList list;
        list.m_types = row.list;
        // The expected type must not depend on the draw. With sum 0 the rule reads 0 < (w - 1) × r
        // + 1, which holds for any weight above 0, so a weightless first choice gives way each
        // time.
        for (int draw = 0; draw < 20; ++draw)
            ASSERT_EQ(list.getShipToCounter(enemy, opponent), Qv2Identify::GetEntStaticId(row.expected)) << row.what;
    }
    // An id of 0 stands for no choice.
    EXPECT_EQ(ReinforcementShipList().getShipToCounter(enemy, opponent), 0u) << "an empty list";
}

// A later candidate of weight w replaces the choice when sum < (w + sum - 1) × r + 1, r in [0, 1):
// with probability w / (w + sum - 1). Two types of weight 2: the second is kept two times in three.
TEST_F(ReactiveFleetTest, LaterCandidatesReplaceTheChoiceByTheRunningSumDraw)
{
    ReinforcementShipList list;
    for (const char* name : {"RF_FRIGATE", "RF_BOMBER"}) {
        ReinforcementShipList::ReinforcementShipType type;
        type.typeId = Qv2Identify::GetEntStaticId(name);
        type.weight = 2.0f;
        // Neutral strength has no counter, so both types raise the threat by 1 and both stay
        // candidates in every call.
        type.score.neutralValue = 1;
        list.m_types.push_back(type);
    }
    auto run = [&list] {
        // The choice draws from this stream, so both runs have to start from the same state of it.
        randomStreams->m_diceyAIPlayer.parametersReset();
        std::vector<uint32_t> picks;
        for (int i = 0; i < 300; ++i)
            picks.push_back(list.getShipToCounter(ReactiveFleetScore(), ReactiveFleetScore()));
        return picks;
    };
    const std::vector<uint32_t> first = run();
    EXPECT_EQ(run(), first) << "the same stream state gives the same choices";
    const long bombers = std::count(first.begin(), first.end(), Qv2Identify::GetEntStaticId("RF_BOMBER"));
    // Two thirds of 300 is 200. The limits lie 40 to either side, nearly five standard deviations
    // of about 8, so they would catch an even split of 150 or a second type that wins each time.
    EXPECT_GT(bombers, 160);
    EXPECT_LT(bombers, 240);
}

// ---- Reference fleet ----------------------------------------------------------------------------

TEST_F(ReactiveFleetTest, TheReferenceFleetIsReadFromTheDifficultysFile)
{
    // Number counts ships, not batches. The collectors add nothing since they are not military,
    // and the unknown type is passed over without failing the evaluation.
    Write("referencefleetHard.lua", "RUs = 700\nmultiplierForExtraShips = 0.5\nmultiplierForExtraRU = 2\n"
                                    "Fleet = { { Type = 'RF_FRIGATE', Number = 2 }, { Type = 'RF_FIGHTER', Number = 5 },\n"
                                    "          { Type = 'RF_COLLECTOR', Number = 3 }, { Type = 'RF_NOSUCH', Number = 1 } }\n");
    ReactiveFleetScore score;
    ASSERT_TRUE(fleet().scoreReferenceFleet(score));
    // That is 2250: a fighter enters at 50, its share of the batch. The strengths follow the same
    // counts, such as 2 × 5 for the frigates and 5 × 4 for the fighters.
    EXPECT_EQ(score.cost, 2 * 1000.0f + 5 * 50.0f);
    EXPECT_EQ(score.frigateValue, 10);
    EXPECT_EQ(score.fighterValue, 20);
    EXPECT_EQ(score.neutralValue, 2);
    EXPECT_EQ(fleet().getReferenceRUs(), 700.0f);
    EXPECT_EQ(fleet().getMultiplierForExtraShips(), 0.5f);
    EXPECT_EQ(fleet().getMultiplierForExtraRU(), 2.0f);
}

TEST_F(ReactiveFleetTest, AMissingReferenceFleetIsNoEvaluationAndABrokenOneIsFatal)
{
    SimKit::Diagnostics diagnostics;
    ReactiveFleetScore score;
    // A mission without a reference file is a normal case: the call returns false and nothing
    // fatal is reported.
    EXPECT_FALSE(fleet().scoreReferenceFleet(score)) << "no file";
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
    // The three texts fail at different points: one does not parse, one has a number where the
    // table belongs, and one has no such entry. The last message leaves out the file name, as
    // contains looks for a part of the text.
    struct Row {
        const char* text;
        const char* message;
    } rows[] = {
        {"Fleet = { { Type = 'RF_FRIGATE', Number = \n", "ReactiveFleet: Error reading the reference fleet rfkit:m01\\referencefleetHard.lua"},
        {"RUs = 5\nFleet = 3\n", "ReactiveFleet: Could not find the 'Fleet' table in file rfkit:m01\\referencefleetHard.lua"},
        {"RUs = 5\n", "ReactiveFleet: Could not find the 'Fleet' table"},
    };
    for (const Row& row : rows) {
        QvTest::FatalReportsExpected expected;
        // Reports of the previous row are dropped, or its message could satisfy this row's check.
        diagnostics.clear();
        Write("referencefleetHard.lua", row.text);
        Write("player1reinforce.lua", "Reinforcements = { { Type = 'RF_BOMBER', Weight = 1 } }\n");
        // The slot has a usable reinforcement type, so if no squadron appears, the cause is the
        // failed evaluation and not an empty slot.
        RunLevel("addReactiveFleetSlot('Extra', 1, 0, {0, 0, 0}, 0, 0, 0, '')\n");
        EXPECT_FALSE(fleet().scoreReferenceFleet(score)) << row.text;
        EXPECT_TRUE(diagnostics.contains(row.message)) << row.text;
        // Owned and sleeping squadrons are added up, so a new one shows whichever list it enters.
        const uint32_t before = universe->getPlayer(1)->m_sleepingSquadrons.size() +
                                universe->getPlayer(1)->m_ownedSquadrons.size();
        fleet().loadReactiveFleet();
        EXPECT_EQ(universe->getPlayer(1)->m_sleepingSquadrons.size() + universe->getPlayer(1)->m_ownedSquadrons.size(),
                  before)
            << "no evaluation";
    }
}

// ---- Slots --------------------------------------------------------------------------------------

TEST_F(ReactiveFleetTest, AShipSlotKeepsTheAllowedTypesOfItsPlayersReinforcements)
{
    SimKit::Diagnostics diagnostics;
    // One entry has an unknown name and one has no weight: the first is reported and dropped, the
    // second is kept with weight 0.
    Write("player1reinforce.lua", "Reinforcements = { { Type = 'RF_BOMBER', Weight = 2 }, { Type = 'RF_GHOST', Weight = 1 },\n"
                                  "                   { Type = 'RF_FRIGATE' }, { Type = 'RF_FIGHTER', Weight = 3 } }\n");
    // The last argument limits the types, and an empty one allows all. 'Some' also shows that
    // blanks after a comma do no harm. 'None' names a type that player 1's file lacks, and player
    // 2 has no file, so two of the four calls make a slot.
    RunLevel("addReactiveFleetSlot('Any', 1, 1, {10, 20, 30}, 0, 0, 0, '')\n"
             "addReactiveFleetSlot('Some', 1, 0, {0, 0, 0}, 0, 0, 0, 'RF_FRIGATE,  RF_FIGHTER,RF_GHOST')\n"
             "addReactiveFleetSlot('None', 1, 0, {0, 0, 0}, 0, 0, 0, 'RF_CORVETTE')\n"
             "addReactiveFleetSlot('NoFile', 2, 0, {0, 0, 0}, 0, 0, 0, '')\n");
    EXPECT_TRUE(diagnostics.contains("Reinforcement data for player 1, bad ship name RF_GHOST"));
    ASSERT_EQ(fleet().shipSlots().size(), 2u) << "slots without reinforcements are not made";
    const ReactiveFleetSlot& any = *fleet().shipSlots()[0];
    EXPECT_EQ(any.groupName, "Any");
    EXPECT_TRUE(any.despawn);
    EXPECT_EQ(any.position, vector3(10, 20, 30));
    std::vector<uint32_t> ids;
    std::vector<float> weights;
    for (const auto& type : any.reinforcements->m_types) {
        ids.push_back(type.typeId);
        weights.push_back(type.weight);
    }
    // The types keep the order of the file, with the unknown one left out.
    EXPECT_EQ(ids, (std::vector<uint32_t>{Qv2Identify::GetEntStaticId("RF_BOMBER"), Qv2Identify::GetEntStaticId("RF_FRIGATE"),
                                          Qv2Identify::GetEntStaticId("RF_FIGHTER")}));
    EXPECT_EQ(weights, (std::vector<float>{2.0f, 0.0f, 3.0f}));
    const ReactiveFleetSlot& some = *fleet().shipSlots()[1];
    ASSERT_EQ(some.reinforcements->m_types.size(), 2u);
    EXPECT_EQ(some.reinforcements->m_types[0].typeId, Qv2Identify::GetEntStaticId("RF_FRIGATE"));
    // The score was filled in from the type's record while the slot was made; the choice of a
    // counter ship relies on it.
    EXPECT_EQ(some.reinforcements->m_types[0].score.frigateValue, 5);
}

// The call returns what is left of the amount: positive if slots ran out, negative if the last
// rock used more than was left.
TEST_F(ReactiveFleetTest, ResourcesGoToFreeSlotsOfTheMaskAndAUsedSlotNeverReturns)
{
    // Flagless slots serve the weaker player; flag 0x10 the stronger one's extra value.
    RunLevel("addReactiveFleetResourceSlot('RF_ROCK', {0, 0, 0}, 0, 0, 0)\n"
             "addReactiveFleetResourceSlot('RF_ROCK', {1000, 0, 0}, 0, 0, 0)\n"
             "setObjectAttributes(16, 0)\n"
             "addReactiveFleetResourceSlot('RF_ROCK', {2000, 0, 0}, 0, 0, 0)\n");
    ASSERT_EQ(fleet().resourceSlots().size(), 3u);
    // The attributes set by the script go to slots declared after that call, so the first two
    // slots keep none.
    EXPECT_EQ(fleet().resourceSlots()[2]->flags, 16u);
    // Each placed rock uses maxhealth / 10 = 100 of the amount.
    EXPECT_EQ(fleet().raiseResourcesForPlayer(150.0f, 0), -50.0f);
    // 150 less 100 leaves 50, which is still above zero, so the second slot is used too and the
    // rest becomes -50. The selection is held by reference and is read again below, after another
    // rock has come in.
    Selection& rocks = universe->getAwakeEntsOfType(EntType::Asteroid);
    ASSERT_EQ(rocks.count(), 2u);
    for (uint32_t i = 0; i < rocks.count(); ++i)
        EXPECT_LT(rocks[i]->getPosition().x, 1500.0f) << "only flagless slots";
    EXPECT_EQ(fleet().raiseResourcesForPlayer(300.0f, 0), 300.0f) << "both flagless slots are used";
    // The flagged slot: 120 RUs is below the type's 200, so 60 percent of it.
    EXPECT_EQ(fleet().raiseResourcesForPlayer(120.0f, 0x10), 20.0f);
    ASSERT_EQ(rocks.count(), 3u);
    EXPECT_TRUE(rocks[2]->isScriptFlagSet(16)) << "the slot's flags reach the object";
    // The contents are 60 percent of 200, which is 120, yet the amount went down by 100: the
    // health decides what is used up, not the contents.
    EXPECT_EQ(static_cast<Resource*>(rocks[2])->getResourceValue().Whole(), 120);
    EXPECT_EQ(fleet().raiseResourcesForPlayer(120.0f, 0x10), 120.0f);
    // An amount that is already negative comes back as it was.
    EXPECT_EQ(fleet().raiseResourcesForPlayer(-5.0f, 0), -5.0f);
}

TEST_F(ReactiveFleetTest, WhatCannotBePlacedIsSpreadOverResourcesThatMayBeToppedUp)
{
    EXPECT_EQ(fleet().boostRemainingResources(100.0f), 100.0f) << "nothing to top up: the amount is lost";
    // The last argument says whether a rock may be topped up; the middle one has 0 and must keep
    // its value.
    RunLevel("addAsteroid('RF_ROCK', {0, 0, 0}, 10, 0, 0, 0, 1)\n"
             "addAsteroid('RF_ROCK', {500, 0, 0}, 10, 0, 0, 0, 0)\n"
             "addAsteroid('RF_ROCK', {900, 0, 0}, 10, 0, 0, 0, 1)\n");
    Selection& rocks = universe->getAwakeEntsOfType(EntType::Asteroid);
    ASSERT_EQ(rocks.count(), 3u);
    // Raw fixed-point values are compared, so a share with a fraction is checked exactly.
    std::vector<int32_t> before;
    for (uint32_t i = 0; i < 3; ++i)
        before.push_back(static_cast<Resource*>(rocks[i])->getResourceValue().Raw());
    EXPECT_EQ(fleet().boostRemainingResources(75.0f), 0.0f);
    // 75 / 2 = 37.5 RU each, in raw units.
    const int32_t expected[3] = {before[0] + 38400, before[1], before[2] + 38400};
    // One RU is 1024 raw units with ten fraction bits, hence 37.5 × 1024 = 38400 for each of the
    // two rocks. The amount is split by the number of rocks that qualify, not by all three.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<Resource*>(rocks[i])->getResourceValue().Raw(), expected[i]) << i;
}

// ---- A campaign mission's load ------------------------------------------------------------------

class IncomeLog : public Player::Observer {
public:
    // The amount is stored raw so that entries can be compared as whole numbers. The type tells a
    // gift from other income.
    void OnIncResource(const Player* player, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        entries.push_back({player->m_playerIndex, amount.Raw(), static_cast<int32_t>(type)});
    }
    void OnDecResource(const Player*, const QV2_Fixed<10>&) override {}
    struct Entry {
        int32_t player, raw, type;
        // EXPECT_EQ on two vectors of entries needs this comparison.
        bool operator==(const Entry& o) const { return player == o.player && raw == o.raw && type == o.type; }
    };
    std::vector<Entry> entries;
};

// Both lists are counted, so the number does not depend on whether a squadron sleeps or has been
// woken.
uint32_t SquadronsOf(int32_t player)
{
    const Player* p = universe->getPlayer(player);
    return static_cast<uint32_t>(p->m_ownedSquadrons.size() + p->m_sleepingSquadrons.size());
}

TEST_F(ReactiveFleetTest, AStrongerPlayerMeetsCounterShipsAndTheEnemiesGetTheGift)
{
    // Player 2 is the local player's ally: no ships, no gift.
    universe->getPlayer(0)->setAllies(1u << 2);
    // Allies are a bit mask over player indices, and the alliance is set from both sides.
    universe->getPlayer(2)->setAllies(1u << 0);
    Write("referencefleetHard.lua", "RUs = 500\nFleet = { { Type = 'RF_FRIGATE', Number = 1 } }\n");
    Write("player1reinforce.lua", "Reinforcements = { { Type = 'RF_BOMBER', Weight = 1 } }\n");
    Write("player2reinforce.lua", "Reinforcements = { { Type = 'RF_BOMBER', Weight = 1 } }\n");
    // Three frigates of 1000 stand against a reference of one. That leaves 2000 RUs of extra
    // strength, and the enemy and the ally each have a slot that could take ships for it.
    RunLevel("addSquadron('Mine', 'RF_FRIGATE', {0, 0, 0}, 0, {0, 0, 0}, 3, 0)\n"
             "addReactiveFleetSlot('Extra', 1, 0, {5000, 0, 0}, 0, 0, 0, '')\n"
             "addReactiveFleetSlot('Friends', 2, 0, {-5000, 0, 0}, 0, 0, 0, '')\n"
             "addReactiveFleetResourceSlot('RF_ROCK', {0, 3000, 0}, 0, 0, 0)\n");
    universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(2000));
    // The log is attached after player 0's units are set, so that change is not recorded. It is a
    // local object, so it has to be detached from each player before the test ends.
    IncomeLog income;
    for (int32_t i = 0; i < 3; ++i)
        universe->getPlayer(i)->AddObserver(&income);
    // The enemy may own squadrons already, so the test measures the growth.
    const uint32_t enemyBefore = SquadronsOf(1);
    Campaign::Instance()->LoadPersistantFleet();
    for (int32_t i = 0; i < 3; ++i)
        universe->getPlayer(i)->RemoveObserver(&income);

    EXPECT_EQ(fleet().getReferenceFleetSize(), 1000.0f);
    EXPECT_EQ(fleet().getPlayerFleetSize(), 3000.0f);
    EXPECT_EQ(fleet().getPlayerRUs(), 2000.0f);
    // The extra 2000 RUs of strength become four bombers of 500 at the slot.
    EXPECT_EQ(SquadronsOf(1) - enemyBefore, 4u);
    // The ships are gathered in a group named after the slot; no such group exists if the slot
    // received nothing.
    ENTGroup* group = universe->getENTGroupManager().getENTGroup("Extra");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getSquadrons().size(), 4u);
    for (size_t i = 0; i < group->getSquadrons().size(); ++i) {
        const Squadron* squadron = group->getSquadrons()[i];
        ASSERT_NE(squadron->getLeadShip(), nullptr);
        EXPECT_EQ(squadron->getLeadShip()->getShipStatic()->name, "RF_BOMBER");
        EXPECT_FALSE(squadron->m_sleeping) << "woken";
        // The ships are put into empty space near the slot, so the check allows a distance and not
        // one exact point.
        EXPECT_LT((squadron->getLeadShip()->getPosition() - vector3(5000, 0, 0)).length(), 2000.0f);
    }
    // The ally has a slot and a reinforcement file just as the enemy has, so the alliance is what
    // keeps the ships away.
    EXPECT_EQ(universe->getENTGroupManager().getENTGroup("Friends"), nullptr);
    // The gift: (2000 - 500) × 1 as a gift (type 1), to the enemy only.
    EXPECT_EQ(income.entries, (std::vector<IncomeLog::Entry>{{1, 1500 << 10, 1}}));
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Asteroid).count(), 0u) << "flagless slots serve the weaker only";
}

TEST_F(ReactiveFleetTest, AnEqualPlayerOnlyGivesTheGiftAndAWeakerOneGetsResources)
{
    Write("referencefleetHard.lua", "RUs = 100\nFleet = { { Type = 'RF_FRIGATE', Number = 2 } }\n");
    Write("player1reinforce.lua", "Reinforcements = { { Type = 'RF_BOMBER', Weight = 1 } }\n");
    // Two frigates equal the reference of 2000, so the difference is zero: no ships for the enemy
    // and no rock in the slot.
    RunLevel("addSquadron('Mine', 'RF_FRIGATE', {0, 0, 0}, 0, {0, 0, 0}, 2, 0)\n"
             "addReactiveFleetSlot('Extra', 1, 0, {5000, 0, 0}, 0, 0, 0, '')\n"
             "addReactiveFleetResourceSlot('RF_ROCK', {0, 3000, 0}, 0, 0, 0)\n");
    // 50 is below the reference's 100, so this load brings no gift either.
    universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(50));
    const uint32_t enemyBefore = SquadronsOf(1);
    const int32_t enemyUnits = universe->getPlayer(1)->getNumResourceUnitsFixedPoint().Raw();
    Campaign::Instance()->LoadPersistantFleet();
    EXPECT_EQ(SquadronsOf(1), enemyBefore) << "no extra strength";
    EXPECT_EQ(universe->getPlayer(1)->getNumResourceUnitsFixedPoint().Raw(), enemyUnits) << "fewer RUs: no gift";
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Asteroid).count(), 0u);

    // Now the reference doubles: the player holds half, 2000 is missing; the slot takes 100 of it
    // and the rest is spread over the one rock that may be topped up.
    Write("referencefleetHard.lua", "RUs = 100\nFleet = { { Type = 'RF_FRIGATE', Number = 4 } }\n");
    RunLevel("addAsteroid('RF_ROCK', {0, -3000, 0}, 10, 0, 0, 0, 1)\n");
    // The pointer is taken while this is the one rock in the world; the load below adds a second
    // from the slot.
    Resource* topped = static_cast<Resource*>(universe->getAwakeEntsOfType(EntType::Asteroid)[0]);
    const int32_t toppedBefore = topped->getResourceValue().Raw();
    Campaign::Instance()->LoadPersistantFleet();
    EXPECT_EQ(SquadronsOf(1), enemyBefore) << "a weaker player faces no extra ships";
    ASSERT_EQ(universe->getAwakeEntsOfType(EntType::Asteroid).count(), 2u);
    EXPECT_TRUE(fleet().resourceSlots()[0]->used);
    // 2000 is missing and the slot's rock uses 100, so 1900 RUs go to this rock, 1024 raw units
    // each. The rock just placed takes no share.
    EXPECT_EQ(topped->getResourceValue().Raw(), toppedBefore + 1900 * 1024);
    // A second load finds the slot used: the whole amount is spread.
    Campaign::Instance()->LoadPersistantFleet();
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Asteroid).count(), 2u);
    // The additions pile up: 1900 from the load before and the full 2000 from this one.
    EXPECT_EQ(topped->getResourceValue().Raw(), toppedBefore + (1900 + 2000) * 1024);
}

// The mission scripts read the evaluation's figures through the universe library: the reference
// size and RUs, the player's size and RUs, the two multipliers; 0 for all without the fleet.
TEST_F(ReactiveFleetTest, MissionScriptsReadTheLastEvaluationsFigures)
{
    // The library has to be known before the script can register it by name two steps later.
    LuaUniverseLib::EnsureRegistered();
    LuaConfig script("mission");
    script.RegisterDefaultLibs(15);
    ASSERT_TRUE(script.RegisterLibrary("luauniverse"));
    const char* const names[6] = {"GetReactiveFleetSizeInRU",     "GetReactiveFleetExtraRU",
                                  "GetActualPlayerFleetSizeInRU", "GetActualPlayerFleetExtraRU",
                                  "GetMultiplierForExtraShips",   "GetMultiplierForExtraRU"};
    auto read = [&](const char* name) {
        // The value starts at -1, which no figure here equals, so a read that fails cannot pass
        // for a 0.
        double value = -1.0;
        EXPECT_TRUE(script.RunString((std::string("v = ") + name + "()").c_str(), false)) << name;
        EXPECT_TRUE(script.GetNumber("v", value)) << name;
        return value;
    };
    Write("referencefleetHard.lua", "RUs = 700\nmultiplierForExtraShips = 0.5\nmultiplierForExtraRU = 2\n"
                                    "Fleet = { { Type = 'RF_FRIGATE', Number = 4 } }\n");
    RunLevel("addSquadron('Mine', 'RF_FRIGATE', {0, 0, 0}, 0, {0, 0, 0}, 2, 0)\n");
    universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(50));
    // Before an evaluation the sizes and RUs are 0, but the multipliers are 1, their value when a
    // file does not name them.
    const double before[6] = {0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read(names[i]), before[i]) << names[i] << " before the evaluation";
    Campaign::Instance()->LoadPersistantFleet();
    // The reference is 4 × 1000 with 700 RUs; the player has 2 × 1000 with 50. The multipliers
    // come from the file.
    const double after[6] = {4000, 700, 2000, 50, 0.5, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read(names[i]), after[i]) << names[i];
    // Without an instance the multipliers read 0 too, not their usual 1, so a script can see the
    // difference.
    ReactiveFleet::shutdown();
    for (const char* name : names)
        EXPECT_EQ(read(name), 0.0) << name << " without the fleet";
    // The fixture's destructor shuts the fleet down and publishes the campaign's names, so an
    // instance is made again for it.
    ReactiveFleet::initialise();
    script.DeRegisterLibrary("luauniverse");
}

}  // namespace

namespace {

// The whole road: the game start-up list makes the reactive fleet, the campaign names its folder
// and difficulty before the level loads, the level declares the slot, and the campaign's loading of
// the carried-over fleet, which the mission script asks for once the game runs, runs the evaluation.
TEST(ReactiveFleetMissionTest, ACampaignMissionLoadBringsTheCounterShipsIn)
{
    // This test has no fixture, so it makes the folder, the alias and the types itself and cleans
    // up the campaign at the end.
    SimKit::Diagnostics diagnostics;
    QvTest::TempDir dir;
    std::filesystem::create_directories(dir / "m02");
    // The difficulty is not set here, so the campaign's usual "Normal" picks this file name.
    QvTest::WriteFile(dir / "m02/referencefleetNormal.lua", "RUs = 0\nFleet = { { Type = 'RF_FRIGATE', Number = 1 } }\n");
    QvTest::WriteFile(dir / "m02/player1reinforce.lua", "Reinforcements = { { Type = 'RF_BOMBER', Weight = 1 } }\n");
    SimKit::aliasFolder("rfgame", dir.Path());
    // The script and its bytes are static because the level is given a pointer to them, which has
    // to stay valid while the game may still read it.
    static const std::string script =
        "maxPlayers = 2\n"
        "function NonDetermChunk() end\n"
        "function DetermChunk()\n"
        "  addSquadron('Mine', 'RF_FRIGATE', {0, 0, 0}, 0, {0, 0, 0}, 3, 0)\n"
        "  addReactiveFleetSlot('Extra', 1, 0, {5000, 0, 0}, 0, 0, 0, 'RF_BOMBER')\n"
        "end\n";
    static const std::vector<char> bytes(script.begin(), script.end());
    {
        // The inner block ends the game application before the alias to its folder is removed.
        SimKit::GameApp app(2, GameSettings::RF_CAMPAIGN);
        LuaLoadLevelLib::Install();
        // The types have to exist before StartGame, since DetermChunk names them in its squadron
        // and slot calls.
        for (const TypeRow& row : kTypes)
            MakeType(row);
        Campaign* campaign = Campaign::Instance();
        campaign->m_campaignName = "Kit Campaign";
        campaign->m_levelDirectory = "rfgame:m02";
        app.settings().setLevel(SimKit::levelInMemory("Mission", "kit:mission.level", 2, &bytes));
        ASSERT_TRUE(GameObj::StartGame());
        ASSERT_NE(ReactiveFleet::instance(), nullptr);
        EXPECT_EQ(universe->getENTGroupManager().getENTGroup("Extra"), nullptr)
            << "nothing is evaluated before the mission script asks for its fleet";
        // What the mission script's EntGroup_LoadPersistantData does.
        campaign->LoadPersistantFleet();
        // The reference is one frigate and the level adds three, so the surplus is 3000 - 1000 =
        // 2000.
        EXPECT_EQ(ReactiveFleet::instance()->getReferenceFleetSize(), 1000.0f);
        EXPECT_EQ(ReactiveFleet::instance()->getPlayerFleetSize(), 3000.0f);
        EXPECT_EQ(ReactiveFleet::instance()->shipSlots().size(), 1u);
        const ENTGroup* group = universe->getENTGroupManager().getENTGroup("Extra");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getSquadrons().size(), 4u) << "2000 RUs of extra strength in bombers of 500";
        EXPECT_EQ(group->getPlayerIndex(), 1);
        GameObj::Instance()->ExitGame();
        EXPECT_EQ(ReactiveFleet::instance(), nullptr) << "it goes with the game";
        // The campaign singleton outlives the application, so its names are cleared and published
        // for the tests that follow.
        campaign->m_campaignName.clear();
        campaign->m_levelDirectory.clear();
        campaign->PublishToReactiveFleet();
    }
    SimKit::removeAliasFolder("rfgame", dir.Path());
}

}  // namespace

namespace {

// A slot's ship stands at the empty space found round the slot, turned to the slot's orientation,
// and with the de-spawn flag it is held out of the world until a script brings it back.
TEST_F(ReactiveFleetTest, ASlotTurnsItsShipAndMayHoldItOutOfTheWorld)
{
    // No RUs and no multipliers are given, so the extra ships follow from the fleets' sizes with a
    // multiplier of 1.
    Write("referencefleetHard.lua", "Fleet = { { Type = 'RF_FRIGATE', Number = 1 } }\n");
    Write("player1reinforce.lua", "Reinforcements = { { Type = 'RF_BOMBER', Weight = 1 } }\n");
    // Each row adds two frigates of 1000: 1000 and then 3000 RUs of extra strength, in bombers of
    // 500 beyond the enemy's own (none, then the first row's two).
    struct Row {
        bool despawn;
        float yaw;
        size_t bombers;
    } rows[] = {{false, 90.0f, 2}, {true, 0.0f, 6}};
    for (const Row& row : rows) {
        // A new instance starts without slots, so shipSlots()[0] below belongs to the current row.
        // The world stays as it is, which is why the frigates of both rows add up.
        ReactiveFleet::initialise();
        // This buffer hides the fixture's Lua state of the same name; RunLevel still uses the
        // member.
        char level[400];
        std::snprintf(level, sizeof level,
                      "addReactiveFleetSlot('Held%d', 1, %d, {-6000, 0, 0}, 0, %g, 0, '')\n", row.despawn ? 1 : 0,
                      row.despawn ? 1 : 0, row.yaw);
        RunLevel(level);
        RunLevel("addSquadron('Mine', 'RF_FRIGATE', {0, 0, 0}, 0, {0, 0, 0}, 2, 0)\n");
        fleet().loadReactiveFleet();
        const std::string name = std::string("Held") + (row.despawn ? "1" : "0");
        const ENTGroup* group = universe->getENTGroupManager().getENTGroup(name.c_str());
        ASSERT_NE(group, nullptr) << name;
        // In the second row, four frigates against one give 3000, which is six bombers. The two
        // from the first row do not lessen that number, and the group has a name of its own, so
        // they are not counted in it.
        ASSERT_EQ(group->getSquadrons().size(), row.bombers) << name;
        const Ship* ship = group->getSquadrons()[0]->getLeadShip();
        const matrix3 turned = fleet().shipSlots()[0]->orientation;
        // The axes are compared by the length of their difference, since the ship's own matrix
        // need not match the slot's to the last bit.
        for (int r = 0; r < 3; ++r)
            EXPECT_LT((ship->getCoordSys().GetRow(r) - turned.GetRow(r)).length(), 1e-3f) << name << " row " << r;
        // A squadron may have no active command, so the pointer is tested first. The check works
        // both ways: without the flag there must be no de-spawn command.
        const Command* active = group->getSquadrons()[0]->getActiveCommand();
        EXPECT_EQ(active != nullptr && active->getCommandType() == COMMAND_Despawn, row.despawn) << name;
    }
}

}  // namespace
