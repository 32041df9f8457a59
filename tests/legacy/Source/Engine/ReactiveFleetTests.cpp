// The legacy reactive fleet: its asteroid slots (radians kept, placed once, the percentage of the
// type's full amount), the filling from a random start that does not wrap and the boost of what is
// left, and the comparison with a reference fleet read from a campaign folder the tests write: the
// weaker player's resources, the stronger player's reinforcements and the enemies' extra RUs, and
// broken files that leave the world as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerResources.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_reactive_fleet {
namespace {

// The asteroid type's full amount, against which the percentages are worked out. One per cent of
// it is 5 RU, so an amount that is not a multiple of 5 is cut down when a slot places it.
constexpr uint32_t kRockFull = 500;
constexpr int32_t kFighterCost = 100;

// Both globals exist because the trace handler and the campaign hook are plain functions with no
// object to reach. SetUp fills or clears them for the test that is about to run.
std::vector<std::string> gTraces;
std::string gCampaign;

// Keeps just the first piece of a trace, so a test can look for text from that piece and not from
// later ones. The count is tested first, because an empty trace has no piece to read.
void CatchTraces(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0 && pieces[0] != nullptr)
        gTraces.push_back(pieces[0]);
}

// Answers the session's campaign hook with the folder SetUp stored, so the fleet looks for its Lua
// files below the test's own directory.
std::string CampaignFolder() { return gCampaign; }

// Searches for a part of a line, so a test need not repeat the whole trace with its changing
// details. The lines gathered since the last clear are searched, which is why the broken-file
// cases empty the list first.
bool Traced(const std::string& piece)
{
    for (const std::string& line : gTraces) {
        if (line.find(piece) != std::string::npos)
            return true;
    }
    return false;
}

// The income players were credited, by player and kind.
struct Income : PlayerResourceObserver {
    // Keeps the raw fixed-point number, which has 10 fraction bits, so a comparison is exact: 250
    // RU arrives as 250 * 1024 = 256000.
    void OnIncResource(const Player* player, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        entries.push_back({player->m_playerIndex, amount.Raw(), static_cast<int32_t>(type)});
    }
    void OnDecResource(const Player*, const QV2_Fixed<10>&) override {}
    struct Entry {
        int32_t player;
        int32_t raw;
        int32_t kind;
    };
    std::vector<Entry> entries;
};

// Three players (0 and 1 allied, 2 the enemy), an asteroid type "Rock" of 500 RU and a military
// ship type "Fighter" of cost 100; the campaign folder is a fresh folder of the test.
class LegacyReactiveFleet : public ::testing::Test {
protected:
    // The order matters: the definitions and the campaign alias must stand before fresh() runs,
    // since it reads "Fighter" back from them and starts a reactive fleet that finds its files
    // through the campaign hook.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.define(EntType::Asteroid, "Rock",
                             "s.resourceValue = " + std::to_string(kRockFull) + "\ns.maxAngularVelocity = 0.5\n");
        m_definitions.ship("Fighter");
        gTraces.clear();
        dbOutputHandlerAdd(&CatchTraces);
        // The campaign's folder as a game names it: an alias and a folder below it.
        std::string windows = m_campaign.Path();
        // The path is handed over with backslashes, the separator the engine's own names use here,
        // as in "rfcampaign:m01\\referencefleet.lua".
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("rfcampaign", "reactive fleet campaign", 10,
                                       FilePathHD::Create(windows.c_str(), SM_Read)));
        // Reports name files in this alias form and not by their place on disk, and the
        // broken-file test checks for it.
        gCampaign = "rfcampaign:m01";
        SimHooks::session().campaignDirectory = &CampaignFolder;
        fresh();
    }
    // Takes things down in the reverse of their dependence: the fleet first, then the factory,
    // then the world, and the static types last. The hook, the alias and the trace handler go as
    // well, so the next test starts without them.
    void TearDown() override
    {
        ReactiveFleet::shutdown();
        SimHooks::session().campaignDirectory = nullptr;
        FilePath::RemoveAlias("rfcampaign", "reactive fleet campaign");
        dbOutputHandlerRmv(&CatchTraces);
        EntFactory::shutdown();
        m_world.reset();
        resourceSpawnCalls().clear();
        staticClose();
    }

    // A new world and reactive fleet, the types read again.
    void fresh()
    {
        // The same order as in TearDown, because a second call finds a running fleet, factory and
        // world. The table tests call this once per case, so slots, squadrons and asteroids of one
        // case cannot count in the next.
        ReactiveFleet::shutdown();
        EntFactory::shutdown();
        m_world.reset();
        staticClose();
        m_world.emplace(3);
        // The cast both checks that the type was read and gives access to the ship fields. They
        // have to be set again on each call, because staticClose() has dropped the types the
        // previous call changed.
        auto* fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        ASSERT_NE(fighter, nullptr);
        fighter->militaryUnit = true;
        // With this cost the strengths in the tests are easy to follow: three fighters score 300.
        fighter->buildCost = kFighterCost;
        fighter->fighterValue = 3;
        ReactiveFleet::initialise();
        // The spawn log is shared by the whole program, so what earlier cases left in it is
        // dropped here.
        resourceSpawnCalls().clear();
    }
    Universe& u() { return m_world->u(); }

    ReactiveFleet& fleet() { return *ReactiveFleet::instance(); }
    void file(const std::string& name, const std::string& text) { QvTest::WriteFile(m_campaign / ("m01/" + name), text); }

    // Slots of "Rock" along x, the ones listed placed already (a slot used by an earlier call).
    void slots(int count, const std::vector<int>& placed = {}, const char* type = "Rock")
    {
        // The slots lie 1000 apart, and their index is the order in which they were added, which
        // is what `placed` and nextStartAt() count by.
        for (int i = 0; i < count; ++i)
            ReactiveFleet::addReactiveFleetResourceSlot(type, vector3(1000.0f * static_cast<float>(i), 0, 0), 0, 0, 0);
        for (int i : placed)
            fleet().resourceSlots()[static_cast<size_t>(i)]->placed = true;
    }

    // Advances the reactive fleet's stream until its next draw picks `start` among `count` slots.
    static void nextStartAt(uint32_t start, uint32_t count)
    {
        // Tries the draw on a copy and moves the real stream on only while the result is wrong, so
        // the wanted draw is still unused when the fleet asks for it. With 3 slots and start 1 it
        // stops before a draw whose remainder by 3 is 1. This holds as long as the fleet takes its
        // start from this stream by the same remainder.
        RandomStream& stream = randomStreams->m_diceyAIPlayer;
        for (int guard = 0; guard < 1000; ++guard) {
            RandomStream peek = stream;
            if (peek.hashRandom() % count == start)
                return;
            stream.hashRandom();
        }
        FAIL() << "no draw picks slot " << start;
    }

    // The asteroids of the kit's universe that may be topped up, or not.
    static Asteroid* rock(bool boostable, int32_t percent = 100)
    {
        // Spawns through the same call the fleet uses, so it also lands in the spawn log. The
        // tests pass 20 per cent, which makes 100 RU of the full 500.
        return SpawnAsteroid("Rock", vector3(0, 5000, 0), vector3::zero, matrix3::ident, vector3::zero, percent,
                             boostable);
    }

    Squadron* fighters(int32_t owner, uint32_t ships)
    {
        return EntFactory::instance()->createSquadron("own", "Fighter", owner, ships);
    }

    // Shifting out the 10 fraction bits leaves whole RU, so a share that does not divide evenly
    // would be rounded down here.
    static int32_t wholeRU(const Resource* resource) { return resource->getResourceValue().Raw() >> 10; }

    std::vector<const ResourceSpawnCall*> placedCalls() const
    {
        // Tells the fleet's asteroids from boostable ones by the last flag. An asteroid made by
        // rock(false) looks the same as a placed one, so the log has to be cleared after the setup
        // and before the call under test. The pointers lead into the log and are good until it
        // changes.
        std::vector<const ResourceSpawnCall*> out;
        for (const ResourceSpawnCall& call : resourceSpawnCalls()) {
            if (call.function == "SpawnAsteroid" && !call.flag2)
                out.push_back(&call);
        }
        return out;
    }

    // Optional, so that fresh() can end one world before it builds the next in the same place.
    std::optional<SimKit::World> m_world;
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    QvTest::TempDir m_campaign;
};

TEST_F(LegacyReactiveFleet, AResourceSlotKeepsItsRadiansAndPlacesItsAsteroidOnceAtThePercentAsked)
{
    ReactiveFleet::addReactiveFleetResourceSlot("Rock", vector3(4, 5, 6), 0.5f, 0.25f, 0.0f);
    // Built from the same three angles without any conversion. If the slot took them for degrees,
    // the nine entries would differ.
    matrix3 expected;
    expected.MakeRotateXYZ(0.5f, 0.25f, 0.0f);
    const ReactiveFleetResourceSlot& slot = *fleet().resourceSlots()[0];
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(slot.orientation.m[i], expected.m[i]) << "entry " << i;

    struct Case {
        uint32_t asked;
        int32_t percent;
        uint32_t placed;
    };
    // The percentage is cut to a whole number, and the amount returned follows from it: 499 * 100
    // / 500 gives 99, and 99 per cent of 500 is 495. Asking for 0 still spawns an asteroid of 0
    // per cent and uses up the slot, and 100000 is held at 100 per cent.
    const Case cases[] = {
        {0, 0, 0}, {250, 50, 250}, {499, 99, 495}, {kRockFull, 100, kRockFull}, {100000, 100, kRockFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        ReactiveFleetResourceSlot one = ReactiveFleetResourceSlot();
        one.asteroidType = slot.asteroidType;
        one.position = vector3(1, 2, 3);
        resourceSpawnCalls().clear();
        EXPECT_EQ(one.placeResource(c.asked), c.placed);
        EXPECT_TRUE(one.placed);
        ASSERT_EQ(resourceSpawnCalls().size(), 1u);
        EXPECT_EQ(resourceSpawnCalls()[0].amount, c.percent);
        EXPECT_FALSE(resourceSpawnCalls()[0].flag2) << "a placed asteroid is not topped up later";
        EXPECT_EQ(resourceSpawnCalls()[0].position, vector3(1, 2, 3));
        // The second call must return 0 and leave the log at one entry; otherwise the same slot
        // would be counted twice when resources are shared out.
        EXPECT_EQ(one.placeResource(c.asked), 0u) << "a slot places once";
        EXPECT_EQ(resourceSpawnCalls().size(), 1u);
    }
    EXPECT_TRUE(Traced("REACTIVE FLEET: Creating a new asteroid with 250 RU"));

    // A type the level named wrongly never places anything and stays free.
    ReactiveFleet::addReactiveFleetResourceSlot("NoSuchRock", vector3(), 0, 0, 0);
    // Index 1, since the slot added at the top of the test is still in the list. The slot exists
    // even though its type was not found, so placing has to cope with a null type.
    ReactiveFleetResourceSlot& bad = *fleet().resourceSlots()[1];
    EXPECT_EQ(bad.asteroidType, nullptr);
    resourceSpawnCalls().clear();
    EXPECT_EQ(bad.placeResource(300), 0u);
    EXPECT_FALSE(bad.placed);
    EXPECT_TRUE(resourceSpawnCalls().empty());
}

TEST_F(LegacyReactiveFleet, FillingStartsAtARandomSlotDoesNotWrapAndBoostsWhatIsLeft)
{
    struct Case {
        const char* name;
        int slots;
        std::vector<int> placed;
        uint32_t start;
        float asked;
        std::vector<uint32_t> percents;  // of the asteroids placed, in order
        int boostable;
        int32_t boostEach;  // whole RU each boostable asteroid gains
    };
    // In the first case the start is slot 1, slots 1 and 2 are taken, and free slot 0 is not
    // reached, so all 300 RU go to two boostable asteroids at 150 each. In the third, slot 0 takes
    // its full 500 of 700 and the single boostable asteroid gets the other 200. Without slots, 90
    // RU over three asteroids make 30 each.
    const Case cases[] = {
        {"only the first free, start at the second", 3, {1, 2}, 1, 300.0f, {}, 2, 150},
        {"start at the free one", 3, {1, 2}, 0, 300.0f, {60}, 2, 0},
        {"more than the free slots hold", 2, {1}, 0, 700.0f, {100}, 1, 200},
        {"no boostable objects: the rest is dropped", 3, {1, 2}, 1, 300.0f, {}, 0, 0},
        {"no slots at all", 0, {}, 0, 90.0f, {}, 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        slots(c.slots, c.placed);
        std::vector<Asteroid*> boostable;
        for (int i = 0; i < c.boostable; ++i)
            boostable.push_back(rock(true, 20));
        // An asteroid that must stay out of the sharing. Were it counted, its own value would rise
        // and the shares of the others would shrink.
        Asteroid* fixed = rock(false, 20);
        ASSERT_NE(fixed, nullptr);
        const int32_t before = wholeRU(fixed);
        // Without slots there is no start to choose, and a count of 0 would make the remainder in
        // nextStartAt() a division by zero.
        if (c.slots > 0)
            nextStartAt(c.start, static_cast<uint32_t>(c.slots));
        // Must follow the setup: the spawn of `fixed` carries the same flag as a placed asteroid
        // and would be listed by placedCalls().
        resourceSpawnCalls().clear();

        fleet().raiseResourcesForPlayer(c.asked);

        std::vector<uint32_t> percents;
        for (const ResourceSpawnCall* call : placedCalls())
            percents.push_back(static_cast<uint32_t>(call->amount));
        EXPECT_EQ(percents, c.percents);
        // Each started at 20 per cent of 500, which is 100 RU, so whatever is above 100 is the
        // boost.
        for (Asteroid* made : boostable)
            EXPECT_EQ(wholeRU(made), 100 + c.boostEach);
        EXPECT_EQ(wholeRU(fixed), before) << "an asteroid that may not be topped up keeps its value";
    }
}

TEST_F(LegacyReactiveFleet, TheComparisonActsByTheStrengthRatio)
{
    struct Case {
        const char* name;
        const char* reference;
        uint32_t playerFighters;
        float shortfall;  // the RU asked of the slots, -1: the reinforcement branch
        uint32_t enemyFighters;  // reinforcements for player 2
    };
    // Strength is cost times number. Two fighters against four are 200 against 400, which leaves
    // 200 RU to ask of the slots. Three against one leave a surplus of 200, enough for two enemy
    // fighters. In the last case the surplus of 100 is doubled to 200 and again buys two. Equal
    // strength takes the reinforcement branch with nothing to spend.
    const Case cases[] = {
        {"weaker: half the reference", "RUs = 0\nFleet = {{Type = \"Fighter\", Number = 4}}\n", 2, 200.0f, 0},
        {"no fleet: the whole reference", "Fleet = {{Type = \"Fighter\", Number = 3}}\n", 0, 300.0f, 0},
        {"exactly as strong: no extra score", "RUs = 0\nFleet = {{Type = \"Fighter\", Number = 2}}\n", 2, -1.0f, 0},
        {"stronger by two fighters", "Fleet = {{Type = \"Fighter\", Number = 1}}\n", 3, -1.0f, 2},
        {"a reference of no strength", "Fleet = {}\n", 1, -1.0f, 1},
        {"stronger, doubled by the multiplier",
         "multiplierForExtraShips = 2\nFleet = {{Type = \"Fighter\", Number = 1}}\n", 2, -1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        file("referencefleet.lua", c.reference);
        // Has to be written before the fleet slot is added, because adding the slot is what reads
        // the player's reinforcement file. With one entry in the list, every ship chosen is a
        // "Fighter".
        file("player2reinforce.lua", "Reinforcements = {{Type = \"Fighter\", Weight = 1}}\n");
        ReactiveFleet::addReactiveFleetSlot("Wing", 2, false, vector3(0, 0, 8000), 0, 0, 0, "");
        slots(1);
        for (uint32_t i = 0; i < c.playerFighters; ++i)
            fighters(0, 1);
        resourceSpawnCalls().clear();

        fleet().loadReactiveFleet();

        EXPECT_FLOAT_EQ(fleet().getPlayerScoreTotal(), static_cast<float>(c.playerFighters * kFighterCost));
        const std::vector<const ResourceSpawnCall*> placed = placedCalls();
        // The group may be absent when nobody was sent, which counts as zero squadrons.
        ENTGroup* wing = u().getENTGroupManager().getENTGroup("Wing");
        const size_t sent = wing != nullptr ? wing->getSquadrons().size() : 0;
        if (c.shortfall >= 0.0f) {
            ASSERT_EQ(placed.size(), 1u);
            // The asteroid shows the shortfall as a percentage of the full amount: 200 RU are 40
            // per cent and 300 RU are 60.
            EXPECT_EQ(placed[0]->amount, static_cast<int32_t>(c.shortfall * 100.0f / kRockFull));
            EXPECT_EQ(sent, 0u) << "a weaker player meets no reinforcements";
        } else {
            EXPECT_TRUE(placed.empty());
            EXPECT_EQ(sent, c.enemyFighters);
        }
    }
}

TEST_F(LegacyReactiveFleet, EnemiesGetTheSurplusRUsOfKindOneEvenWithoutSlots)
{
    // Two fighters against one put player 0 on the stronger side. The RU surplus is 600 - 100 =
    // 500, and the multiplier 0.5 turns it into 250 for the enemy.
    file("referencefleet.lua", "RUs = 100\nmultiplierForExtraRU = 0.5\nFleet = {{Type = \"Fighter\", Number = 1}}\n");
    fighters(0, 1);
    fighters(0, 1);
    Player* first = u().getPlayer(0);
    // Adds just the difference, so the player holds 600 whatever the world gave it at the start.
    // This comes before the observers are attached and therefore does not show up in the entries.
    first->increaseResourceUnits(QV2_Fixed<10>(600 - first->getNumResourceUnits()), 0);
    ASSERT_EQ(first->getNumResourceUnits(), 600);
    Income income;
    for (int32_t i = 0; i < 3; ++i)
        u().getPlayer(i)->AddObserver(&income);

    fleet().loadReactiveFleet();

    // The observer is a local of this test, so the players must let go of it before it is
    // destroyed.
    for (int32_t i = 0; i < 3; ++i)
        u().getPlayer(i)->RemoveObserver(&income);
    ASSERT_EQ(income.entries.size(), 1u) << "only the enemy, not player 0 or its ally";
    EXPECT_EQ(income.entries[0].player, 2);
    EXPECT_EQ(income.entries[0].raw, 250 * 1024);
    EXPECT_EQ(income.entries[0].kind, 1);
    EXPECT_FLOAT_EQ(fleet().getReferenceRU(), 100.0f);
    EXPECT_FLOAT_EQ(fleet().getMultiplierForExtraRU(), 0.5f);
}

TEST_F(LegacyReactiveFleet, BrokenOrMissingFilesAreReportedAndTheFleetDoesNothing)
{
    struct Case {
        const char* name;
        const char* reference;  // null: no file
        bool fatal;
        const char* report;
    };
    const Case cases[] = {
        {"no reference fleet", nullptr, false, ""},
        {"a reference that does not parse", "Fleet = {{Type = \"Fighter\", Number = ", true,
         "error details should be in QV2.log"},
        {"a reference without a fleet", "RUs = 5\n", true, "Could not find the 'Fleet' table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The folder outlives fresh(), so a file from an earlier case would still be read. The
        // result is ignored because in the first case there is nothing to remove.
        std::remove((m_campaign / "m01/referencefleet.lua").c_str());
        if (c.reference != nullptr)
            file("referencefleet.lua", c.reference);
        slots(1);
        Asteroid* boostable = rock(true, 20);
        gTraces.clear();
        resourceSpawnCalls().clear();
        {
            // Allows fatal reports for the load alone; the scope ends before the checks.
            QvTest::FatalReportsExpected expected;
            fleet().loadReactiveFleet();
        }
        EXPECT_TRUE(placedCalls().empty());
        EXPECT_FALSE(fleet().resourceSlots()[0]->placed);
        EXPECT_EQ(wholeRU(boostable), 100);
        if (c.fatal) {
            EXPECT_TRUE(Traced(c.report));
            EXPECT_TRUE(Traced("rfcampaign:m01\\referencefleet.lua")) << "the report names the file";
        }
    }

    // A reinforcement file that does not parse, or names a type that does not exist, sends nobody.
    file("referencefleet.lua", "Fleet = {}\n");
    // An empty reference fleet makes any fighter a surplus, so the reinforcement branch is certain
    // to be taken and an empty group can only come from the reinforcement data.
    file("player2reinforce.lua", "Reinforcements = {{Type = \"NoSuchShip\", Weight = 1}, {Type = ");
    ReactiveFleet::shutdown();
    ReactiveFleet::initialise();
    ReactiveFleet::addReactiveFleetSlot("Broken", 2, false, vector3(), 0, 0, 0, "");
    // Replaces the broken file before the second slot is added. The bad ship name is traced at
    // that point, before loadReactiveFleet() runs.
    file("player2reinforce.lua", "Reinforcements = {{Type = \"NoSuchShip\", Weight = 1}}\n");
    ReactiveFleet::addReactiveFleetSlot("Unknown", 2, false, vector3(), 0, 0, 0, "");
    EXPECT_TRUE(Traced("Reinforcement data for player 2, bad ship name NoSuchShip"));
    fighters(0, 1);
    fleet().loadReactiveFleet();
    for (const char* name : {"Broken", "Unknown"}) {
        const ENTGroup* group = u().getENTGroupManager().getENTGroup(name);
        EXPECT_TRUE(group == nullptr || group->getSquadrons().size() == 0) << name;
    }
}

}  // namespace
}  // namespace legacy_reactive_fleet
