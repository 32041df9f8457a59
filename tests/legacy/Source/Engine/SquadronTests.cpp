// The legacy squadron: its formations formed, split, rebuilt and peeled off, its tactics, the
// staggered checks of its tick, its refunds, speed factors, disabled abilities, health, hyperspace
// progress, spotting and the loss of its ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GameEventKinds.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Source/Engine/StrikeGroupTreeKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_squadron {
namespace {

// The kinds and statuses of the events published, in order.
struct EventLog : GameEventSys::Listener {
    // Both pointers are borrowed and are only compared, not followed. A status of -1 or a null
    // squadron means the event's type had no such value that OnEvent reads, so a combat entry, for
    // instance, has a status but no squadron.
    struct Entry {
        int32_t kind;
        int32_t status;
        const Squadron* squadron;
        const Player* player;
    };
    // The base event gives only a kind and a player, so the rest is reached by casting to the
    // concrete type. The casts are tried in turn and the first that fits fills the entry. An event
    // that fits none is still logged, so counts by kind stay right.
    void OnEvent(const GameEventSys::Event& event) override
    {
        Entry entry{event.m_kind, -1, nullptr, event.m_player};
        if (const auto* status = dynamic_cast<const GameEventSquadronStatus<GameEventKind::TacticsSet>*>(&event)) {
            entry.status = status->m_status;
            entry.squadron = status->m_squadron;
        } else if (const auto* hyper = dynamic_cast<const GameEventSquadronStatus<GameEventKind::HyperspaceStatus>*>(&event)) {
            entry.status = hyper->m_status;
            entry.squadron = hyper->m_squadron;
        } else if (const auto* spotted = dynamic_cast<const GameEvent_SquadronSpotted*>(&event)) {
            entry.squadron = spotted->m_squadron;
        } else if (const auto* combat = dynamic_cast<const GameEventWithStatus<GameEventKind::Combat>*>(&event)) {
            entry.status = combat->m_status;
        }
        entries.push_back(entry);
    }
    // Returns copies in the order of publication, so a result stays usable after the test clears
    // or adds to the entries.
    std::vector<Entry> of(int32_t kind) const
    {
        std::vector<Entry> out;
        for (const Entry& e : entries) {
            if (e.kind == kind)
                out.push_back(e);
        }
        return out;
    }
    std::vector<Entry> entries;
};

class LegacySquadron : public ::testing::Test {
protected:
    // Data comes before its readers: the tuning file is written before ITweak starts, and the ship
    // definition before staticGet looks it up. The listener is registered last, so each test
    // starts with a running event system and an empty log.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.file("scripts/tuning.lua", "BuildData = { retireRefundRatio = 0.5 }\n");
        ASSERT_TRUE(ITweak::initialize());
        m_definitions.ship("Fighter", "s.controllerType = \"Ship\"\n");
        m_type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        ASSERT_NE(m_type, nullptr);
        // The tests compute with these numbers: a full squadron is 5 ships of 500 health, so 2500,
        // and costs 100. Most squadrons are made with another count of ships, which shows whether
        // a result follows the type's size or the ships really there.
        m_type->maxhealth = 500.0f;
        m_type->SquadronSize = 5;
        m_type->buildCost = 100;
        // Three different names, so that the pattern name of a formation tells which tactics
        // picked it.
        m_type->aggressiveFormation = "wall";
        m_type->defensiveFormation = "delta";
        m_type->passiveFormation = "broad";
        // The patterns the tactics name are in the data (a missing one is fatal): each a column,
        // the ships one spacing apart behind the first.
        std::string column;
        // k runs from 0 to 15, giving slots at z = 0, -1 and so on to -15. Sixteen slots are
        // enough for the largest squadron the fixture's tests fly, which has 8 ships.
        for (int k = 0; k < 16; ++k)
            column += "formationSlot({ 0, 0, " + std::to_string(-k) + " }, { 0, 0, 1 }, { 0, 1, 0 })\n";
        for (const char* pattern : {"wall", "delta", "broad"})
            m_definitions.file(std::string("scripts/formations/") + pattern + ".lua", column);
        ASSERT_TRUE(GameEventSys::Initialize());
        GameEventSys::Instance()->RegisterClient(&m_events);
    }
    // The order matters: the squadrons go while the ships they point to still exist, and the
    // listener is unregistered before the event system it is registered with shuts down. The world
    // is a member, so it and its players outlive both.
    void TearDown() override
    {
        m_squadrons.clear();
        for (Ship* ship : m_ships)
            delete ship;
        m_ships.clear();
        GameEventSys::Instance()->UnregisterClient(&m_events);
        GameEventSys::Shutdown();
        ITweak::shutdown();
    }
    // The fixture keeps every ship it makes until TearDown, even one that a squadron has dropped.
    // The x position comes from the number made so far in the whole test (10, 20, 30 and on), so
    // ships from separate calls don't start on the same spot.
    std::vector<Ship*> Ships(uint32_t count)
    {
        std::vector<Ship*> made;
        for (uint32_t i = 0; i < count; ++i) {
            m_ships.push_back(new Ship("Fighter", m_world.u().getPlayer(0)));
            m_ships.back()->setPosition(vector3(10.0f * static_cast<float>(m_ships.size()), 0.0f, 0.0f));
            made.push_back(m_ships.back());
        }
        return made;
    }
    // The squadron is not added to the universe, so several in one test can share the default id
    // 1. The returned pointer stays valid until TearDown: the vector holds unique_ptrs, and its
    // growth moves those and not the squadrons.
    Squadron* Make(uint32_t count, uint32_t id = 1)
    {
        Selection ships;
        for (Ship* ship : Ships(count))
            ships.push_back(ship);
        m_squadrons.push_back(std::make_unique<Squadron>(ships, "wing"));
        m_squadrons.back()->setID(id);
        return m_squadrons.back().get();
    }
    // One count per formation, in the squadron's own order, so a single comparison checks both the
    // number of formations and how the ships are spread over them.
    static std::vector<uint32_t> Sizes(const Squadron& squadron)
    {
        std::vector<uint32_t> sizes;
        for (const Formation* formation : squadron.getFormations())
            sizes.push_back(formation->getShipSelection().count());
        return sizes;
    }

    // Declared first, so it is built before the other members and destroyed after them. The ships
    // need its players from their construction on.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    // Borrowed from the static definitions. Tests write to its fields directly, and as every ship
    // of the fixture shares it, a change also reaches squadrons made earlier in the same test.
    ShipStatic* m_type = nullptr;
    EventLog m_events;
    std::vector<std::unique_ptr<Squadron>> m_squadrons;
    std::vector<Ship*> m_ships;
};

TEST_F(LegacySquadron, MadeFromItsShipsItFliesThemAllInOneFormationIdleAndAsleep)
{
    Squadron* squadron = Make(4);
    EXPECT_EQ(squadron->getName(), "wing");
    EXPECT_EQ(squadron->count(), 4u);
    EXPECT_EQ(Sizes(*squadron), (std::vector<uint32_t>{4}));
    EXPECT_EQ(squadron->getFormations()[0]->getPatternName(), "delta") << "the defensive pattern";
    for (Ship* ship : squadron->getShips()) {
        EXPECT_EQ(ship->getSquadron(), squadron);
        EXPECT_EQ(ship->getFormation(), squadron->getFormations()[0]);
    }
    ASSERT_NE(squadron->getActiveCommand(), nullptr);
    EXPECT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_Idle);
    EXPECT_TRUE(squadron->isAsleep());
    // The plain number pins the value behind the name: a new squadron is DEFENSIVE, which is also
    // why its formation flies "delta".
    EXPECT_EQ(squadron->getTactics(), 1);
    // 1 is the finished state, the value at which updateHyperspace stops. A new squadron therefore
    // has no jump under way.
    EXPECT_FLOAT_EQ(squadron->getHyperspaceProgress(), 1.0f);
    EXPECT_EQ(squadron->getPlayerOwner(), m_world.u().getPlayer(0));
    EXPECT_EQ(squadron->getLeadShip(), squadron->getShips()[0]);
    EXPECT_EQ(squadron->getShipTypeId(), Qv2Identify::GetEntStaticId("Fighter"));
    ASSERT_NE(squadron->getShipTypeId(), 0xFFFFFFFFu);
    for (Ship* ship : squadron->getShips())
        EXPECT_EQ(ship->getShipTypeId(), squadron->getShipTypeId()) << "a ship's type id is its squadron's";
}

TEST_F(LegacySquadron, WakingAndSleepingMoveEveryShipBetweenTheUniversesAwakeAndSleepingLists)
{
    Squadron* squadron = Make(3);
    // The checks below read the global pointer, so it has to be this test's world, or they would
    // look through the lists of another one.
    ASSERT_EQ(universe, &m_world.u());
    // Counts rather than finds, so that an object listed twice shows as 2 and not merely as
    // present.
    const auto listed = [](const std::vector<Ent*>& list, const Ent* ent) {
        return std::count(list.begin(), list.end(), ent);
    };
    // Twice each way: an object already where it is sent stays listed once.
    for (int round = 0; round < 2; ++round) {
        squadron->rouse();
        squadron->rouse();
        for (Ship* ship : squadron->getShips()) {
            EXPECT_EQ(listed(universe->getAwakeEnts(), ship), 1);
            EXPECT_EQ(listed(universe->getAwakeEntsOfType(EntType::Ship), ship), 1);
            EXPECT_EQ(listed(universe->getSleepingEnts(), ship), 0);
            EXPECT_EQ(listed(universe->getSleepingEntsOfType(EntType::Ship), ship), 0);
        }
        squadron->anesthetize();
        squadron->anesthetize();
        for (Ship* ship : squadron->getShips()) {
            EXPECT_EQ(listed(universe->getAwakeEnts(), ship), 0);
            EXPECT_EQ(listed(universe->getAwakeEntsOfType(EntType::Ship), ship), 0);
            EXPECT_EQ(listed(universe->getSleepingEnts(), ship), 1);
            EXPECT_EQ(listed(universe->getSleepingEntsOfType(EntType::Ship), ship), 1);
        }
    }
}

TEST_F(LegacySquadron, FormationsSplitTheShipsInConsecutiveGroups)
{
    const struct {
        // The ships are divided by n in whole numbers to give the group size, never below 1, and
        // what is left over forms one more group. 7 in 2 gives 7 / 2 = 3, so 3, 3 and 1: three
        // formations, not two. 3 in 5 gives 0, raised to 1, so three single ships.
        uint32_t ships, n;
        std::vector<uint32_t> sizes;
    } cases[] = {
        {7, 2, {3, 3, 1}}, {7, 1, {7}}, {6, 3, {2, 2, 2}}, {3, 5, {1, 1, 1}}, {5, 5, {1, 1, 1, 1, 1}}, {8, 3, {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ships) + " ships in " + std::to_string(c.n));
        Squadron* squadron = Make(c.ships);
        squadron->FormFormations(c.n);
        EXPECT_EQ(Sizes(*squadron), c.sizes);
        // The groups are the ships in order.
        std::vector<Ship*> flown;
        for (const Formation* formation : squadron->getFormations()) {
            // One group flies the pattern of the tactics, several the split-off "delta".
            EXPECT_EQ(formation->getPatternName(), c.n == 1 ? squadron->getFormationType() : std::string("delta"));
            for (Ent* ent : formation->getShipSelection())
                flown.push_back(static_cast<Ship*>(ent));
        }
        EXPECT_EQ(flown, squadron->getShips());
    }
    // Nothing for none.
    Squadron* squadron = Make(4);
    // The pointer is kept to show that asking for no formations leaves the same object in place,
    // and not an equal one built anew.
    Formation* kept = squadron->getFormations()[0];
    squadron->FormFormations(0);
    ASSERT_EQ(squadron->getFormations().size(), 1u);
    EXPECT_EQ(squadron->getFormations()[0], kept);
}

TEST_F(LegacySquadron, FormingAgainRebuildsUnlessTheFormationsAlreadyNumberNAndHoldEveryShip)
{
    Squadron* squadron = Make(7);
    squadron->FormFormations(2);
    // The made-up name is a marker: a formation built again gets its name from the tactics or the
    // split, so "marked" survives only on an untouched object. Comparing addresses would prove
    // less, as a new object may be given the memory of a deleted one.
    for (Formation* formation : squadron->getFormations())
        formation->m_patternName = "marked";
    // Three formations are not two: they are made again.
    squadron->FormFormations(2);
    EXPECT_EQ(Sizes(*squadron), (std::vector<uint32_t>{3, 3, 1}));
    for (const Formation* formation : squadron->getFormations())
        EXPECT_EQ(formation->getPatternName(), "delta");
    // One formation of every ship stays as it is, tactics changed or not.
    squadron->FormFormations(1);
    squadron->getFormations()[0]->m_patternName = "marked";
    // Written to the field directly, because setTactics would give the single formation a new
    // pattern itself and so wipe out the marker.
    squadron->m_tactics = AGGRESSIVE;
    squadron->FormFormations(1);
    ASSERT_EQ(squadron->getFormations().size(), 1u);
    EXPECT_EQ(squadron->getFormations()[0]->getPatternName(), "marked");
    // A ship that joins makes it form again.
    squadron->addShip(Ships(1)[0]);
    EXPECT_EQ(Sizes(*squadron), (std::vector<uint32_t>{8}));
    // The tactics changed above take effect only now: the rebuilt formation asks for the pattern
    // anew and gets that of AGGRESSIVE.
    EXPECT_EQ(squadron->getFormations()[0]->getPatternName(), "wall");
}

TEST_F(LegacySquadron, ReformGathersEveryShipInOneFormationRoundAShip)
{
    Squadron* squadron = Make(5);
    squadron->FormFormations(5);
    // The fourth ship stands at x = 40 and the first at x = 10, so a formation placed round the
    // lead ship by mistake would fail the position check. The velocity set next tells the two
    // apart in the same way.
    Ship* centre = squadron->getShips()[3];
    centre->setVelocity(vector3(0.0f, 0.0f, 7.0f));
    squadron->ReformFormation(centre);
    ASSERT_EQ(Sizes(*squadron), (std::vector<uint32_t>{5}));
    const Formation* formation = squadron->getFormations()[0];
    EXPECT_EQ(formation->getPosition().x, centre->getPosition().x);
    EXPECT_EQ(formation->getVelocity().z, 7.0f);
}

TEST_F(LegacySquadron, PeelingOffTakesShipsFromEitherEndOfTheSlotsSkippingEmptyOnes)
{
    const struct {
        const char* name;
        // Kept as a plain number and cast at the call, so that the table can also hold values
        // outside the enumeration.
        int32_t type;
        uint32_t count;
        bool emptyLastSlot;
        std::vector<uint32_t> peeled;  // indices of the ships in the new formation, in its order
        // The ships still in the old formation. With the last slot emptied first, ship 4 is gone
        // and 3 and 2 are peeled, which leaves 2. A request for all 5 or for more is refused
        // whole: null comes back and all 5 stay, so peeling never empties the old formation.
        uint32_t left;
    } cases[] = {
        {"two from the last", PeelOff_FromLast, 2, false, {4, 3}, 3},
        {"two from the first", PeelOff_FromFirst, 2, false, {0, 1}, 3},
        {"past an empty last slot", PeelOff_FromLast, 2, true, {3, 2}, 2},
        {"all of them", PeelOff_FromLast, 5, false, {}, 5},
        {"more than there are", PeelOff_FromFirst, 9, false, {}, 5},
        {"an unknown type", 2, 1, false, {}, 5},
        {"a negative type", -1, 1, false, {}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* squadron = Make(5);
        Formation* formation = squadron->getFormations()[0];
        // A copy taken before anything is removed, so the indices in the table keep naming the
        // same ships throughout the row.
        const std::vector<Ship*> ships = squadron->getShips();
        if (c.emptyLastSlot) {
            // Takes the ship out of the formation only, which leaves its slot in place but empty.
            // This is the gap that the peeling has to step over.
            Selection gone;
            gone.push_back(ships[4]);
            formation->removeShips(gone);
        }
        Formation* peeled = squadron->PeelOffShips(formation, c.count, static_cast<PeelOffType>(c.type));
        if (c.peeled.empty()) {
            EXPECT_EQ(peeled, nullptr);
            EXPECT_EQ(squadron->getFormations().size(), 1u);
        } else {
            ASSERT_NE(peeled, nullptr);
            ASSERT_EQ(squadron->getFormations().size(), 2u);
            EXPECT_EQ(squadron->getFormations()[1], peeled);
            EXPECT_EQ(peeled->getPatternName(), "delta");
            std::vector<Ship*> expected;
            for (uint32_t i : c.peeled)
                expected.push_back(ships[i]);
            std::vector<Ship*> got;
            for (Ent* ent : peeled->getShipSelection())
                got.push_back(static_cast<Ship*>(ent));
            EXPECT_EQ(got, expected);
            EXPECT_EQ(peeled->getPosition().x, expected[0]->getPosition().x) << "placed at its first ship";
        }
        EXPECT_EQ(formation->getShipSelection().count(), c.left);
    }
}

TEST_F(LegacySquadron, TacticsPublishTheirEventAndRepatternASingleFormation)
{
    const struct {
        // The squadron starts as DEFENSIVE and each row differs from the one before it, so every
        // call is a real change of tactics and pattern.
        SquadronTactics tactics;
        const char* pattern;
    } cases[] = {{AGGRESSIVE, "wall"}, {PASSIVE, "broad"}, {DEFENSIVE, "delta"}};
    Squadron* squadron = Make(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // A time other than 0 is put in first, so that the 0 checked after the call must come from
        // the reset.
        static_cast<IdleCommand*>(squadron->getActiveCommand())->m_Time = 4.0f;
        m_events.entries.clear();
        squadron->setTactics(c.tactics);
        EXPECT_EQ(squadron->getTactics(), c.tactics);
        EXPECT_EQ(squadron->getFormationType(), c.pattern);
        EXPECT_EQ(squadron->getFormations()[0]->getPatternName(), c.pattern);
        EXPECT_EQ(static_cast<IdleCommand*>(squadron->getActiveCommand())->m_Time, 0.0f) << "the idle command watches anew";
        const auto events = m_events.of(GameEventKind::TacticsSet);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].status, c.tactics);
        EXPECT_EQ(events[0].squadron, squadron);
        EXPECT_EQ(events[0].player, m_world.u().getPlayer(0));
    }
    // Two formations keep their patterns; a move command keeps its state.
    squadron->FormFormations(2);
    squadron->setActiveCommand(new MoveCommand(squadron, vector3::zero, Command::CO_Internal));
    squadron->setTactics(AGGRESSIVE);
    for (const Formation* formation : squadron->getFormations())
        EXPECT_EQ(formation->getPatternName(), "delta");
    // Tactics whose pattern the data lacks end the order: a fatal report, no event, nothing changed.
    squadron->FormFormations(1);
    // The squadron is AGGRESSIVE at this point, so it is put back to DEFENSIVE and "delta" first.
    // Otherwise the refused order below would ask for what is already set, and unchanged values
    // would prove nothing.
    squadron->setTactics(DEFENSIVE);
    m_type->aggressiveFormation = "gone";
    // Both objects must stand before the call that fails, so that its report is expected and
    // counted. They last until the end of the test.
    SimKit::Diagnostics diagnostics;
    QvTest::FatalReportsExpected fatal;
    m_events.entries.clear();
    squadron->setTactics(AGGRESSIVE);
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
    EXPECT_TRUE(diagnostics.contains("Cannot find formation script gone.lua"));
    EXPECT_EQ(squadron->getTactics(), DEFENSIVE);
    EXPECT_EQ(squadron->getFormations()[0]->getPatternName(), "delta");
    EXPECT_TRUE(m_events.of(GameEventKind::TacticsSet).empty());
    m_type->aggressiveFormation = "wall";
    // A tactics value from outside 0 to 2 flies the defensive pattern.
    squadron->m_tactics = 7;
    EXPECT_EQ(squadron->getFormationType(), "delta");
    // Without ships nothing happens.
    Squadron empty{Selection(), "empty"};
    empty.setID(9);
    m_events.entries.clear();
    empty.setTactics(PASSIVE);
    EXPECT_EQ(empty.getTactics(), DEFENSIVE);
    EXPECT_TRUE(m_events.of(GameEventKind::TacticsSet).empty());
    // The pattern belongs to the ship type, and without ships there is no type to ask, so the
    // answer is an empty name.
    EXPECT_EQ(empty.getFormationType(), "");
}

TEST_F(LegacySquadron, TheTickStaggersTheWorldBoundsAndHyperspaceChecksByTheId)
{
    // The id is what shifts the checks in time. With id 5 the world bounds are looked at on frames
    // that leave the same remainder as the id when divided by 16 (5, 21, 37 and on). The
    // hyperspace check falls where frame plus id is a multiple of 32: 27 + 5 = 32 and 59 + 5 = 64.
    Squadron* squadron = Make(2, 5);
    // A destination outside the world: a check while the squadron is inside marks it as having
    // been inside.
    squadron->setActiveCommand(new MoveCommand(squadron, vector3(1.0e7f, 0.0f, 0.0f), Command::CO_Internal));
    std::vector<uint32_t> bounds;
    std::vector<uint32_t> hyperspace;
    for (uint32_t frame = 0; frame < 70; ++frame) {
        // The frame number is set by hand, because only the squadron is updated here and not the
        // whole universe.
        m_world.u().m_frameCount = frame;
        // A check turns its flag on and nothing in this loop turns it off again, so both are
        // cleared on every frame. A flag found set after the update then means that the check ran
        // on this very frame.
        squadron->m_hasBeenInWorldBoundsDesignerHack = false;
        squadron->m_canHyperspace = false;
        squadron->update(0.1f);
        if (squadron->m_hasBeenInWorldBoundsDesignerHack)
            bounds.push_back(frame);
        if (squadron->m_canHyperspace)
            hyperspace.push_back(frame);
    }
    EXPECT_EQ(bounds, (std::vector<uint32_t>{5, 21, 37, 53, 69}));
    EXPECT_EQ(hyperspace, (std::vector<uint32_t>{27, 59}));
}

TEST_F(LegacySquadron, RetiringRefundsTheShareOfTheShipsLeftInFixedPointAndScuttlesThem)
{
    const struct {
        uint32_t ships;
        float ratio;
        int32_t cost;
        // In steps of 1/1024 of a resource unit. Each product is shifted down before the next
        // factor, so fractions are cut off at each step: 30700 is about 29.98 units, a little
        // under the exact 30.
        int32_t refundRaw;
    } cases[] = {
        // ratio 512, cost 102400, share int(3/5 x 1024) = 614: ((512 x 102400) >> 10) x 614 >> 10.
        {3, 0.5f, 100, 30700},
        {5, 0.5f, 100, 51200},
        {1, 0.25f, 7, (((256LL * 7168) >> 10) * 204) >> 10},
        {2, 0.0f, 100, 0},
    };
    Player* owner = m_world.u().getPlayer(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ships) + " ships");
        ITweak::i()->BuildData.retireRefundRatio = c.ratio;
        m_type->buildCost = c.cost;
        Squadron* squadron = Make(c.ships);
        // The owner is the same in every row and keeps the earlier refunds, so only the difference
        // is compared.
        const int32_t before = owner->getNumResourceUnitsFixedPoint().Raw();
        squadron->retire();
        EXPECT_EQ(owner->getNumResourceUnitsFixedPoint().Raw() - before, c.refundRaw);
        for (Ship* ship : squadron->getShips())
            EXPECT_TRUE(ship->isDead());
    }
    // A squadron without an owner refunds nothing and stays alive.
    Squadron* orphans = Make(2);
    // Clearing the owner of every ship is what leaves the squadron without one. There is then
    // nobody to pay, and the ships must not be scuttled for nothing.
    for (Ship* ship : orphans->getShips())
        ship->setPlayerOwner(nullptr);
    orphans->retire();
    for (Ship* ship : orphans->getShips())
        EXPECT_FALSE(ship->isDead());
}

TEST_F(LegacySquadron, SpeedFactorsMoveThePermanentFactorByWhatTheProductLacksUnclamped)
{
    // The permanent factor starts at 1 and moves by the asked value minus the present product.
    // With a temporary 0.5 and 3 asked, 1 + (3 - 0.5) = 3.5. Asking for -1 gives 1 + (-1 - 1) =
    // -1, which is kept as it is, because nothing limits the range.
    const struct {
        float temporary;
        float asked;
        float permanent;
    } cases[] = {{1.0f, 3.0f, 3.0f}, {0.5f, 3.0f, 3.5f}, {1.0f, -1.0f, -1.0f}, {0.5f, 0.0f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        Squadron* squadron = Make(2);
        for (Ship* ship : squadron->getShips())
            ship->getMultiplierContainer().addTemporaryMultiplier(SPEED, c.temporary);
        // Has to follow the temporary multipliers, since the difference is taken from the product
        // as it stands at the time of the call.
        squadron->setSpeedMultiplier(c.asked);
        for (Ship* ship : squadron->getShips())
            EXPECT_FLOAT_EQ(ship->getMultiplierContainer().getResearchMultiplier(SPEED), c.permanent);
        // The reading is the product of both factors, so it need not equal what was asked: in the
        // second row it is 3.5 x 0.5 = 1.75 and not 3.
        EXPECT_FLOAT_EQ(squadron->getSpeedMultiplier(), c.permanent * c.temporary);
        // The top speeds' factor is another: the speed factor stays as it was.
        squadron->setMaxSpeedMultiplier(0.25f);
        for (Ship* ship : squadron->getShips()) {
            EXPECT_FLOAT_EQ(ship->getMultiplierContainer().getResearchMultiplier(SPEED), c.permanent);
            EXPECT_FLOAT_EQ(ship->getMultiplierContainer().getResearchMultiplier(MAXSPEED), 0.25f);
        }
        EXPECT_FLOAT_EQ(squadron->getSpeedMultiplier(), c.permanent * c.temporary);
        MultiplierContainer::cleanAllTemporaryMultipliers();
    }
}

// A command that logs its clean-up and its deletion under a name.
// A dying ship whose type names a skeleton type leaves a squadron "skeletonShip" of one such ship
// where it was, moving as it moved, not selectable and seen by every player; a type naming none, or
// an owner out of the game, leaves nothing.
TEST_F(LegacySquadron, ADyingShipLeavesItsSkeletonTypeInItsPlaceForALivingOwner)
{
    GameSettings::Instance()->setMaxPlayers(2);
    m_definitions.ship("Husk");
    ASSERT_NE(staticGet(EntType::Ship, "Husk", false), nullptr);
    struct Case {
        const char* what;
        const char* skeleton;
        bool ownerAlive;
        bool leaves;
    };
    const Case cases[] = {
        {"a skeleton type", "Husk", true, true},
        {"no skeleton type", "", true, false},
        {"an owner out of the game", "Husk", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_type->spawnShipOnDeath = c.skeleton;
        // Made through the factory and not with Make, so that the squadron is already filed in the
        // universe when the count is taken below.
        Squadron* wing = EntFactory::instance()->createSquadron("wing", "Fighter", 0, 1);
        ASSERT_NE(wing, nullptr);
        Ship* dying = wing->getFirstShip();
        ASSERT_NE(dying, nullptr);
        dying->setTransform(vector3(300.0f, 20.0f, -40.0f), matrix3::ident);
        // Position and velocity are both set to something other than zero, so that a skeleton left
        // at the origin or at rest would not pass.
        dying->setVelocity(vector3(5.0f, 0.0f, 1.0f));
        Player* owner = m_world.u().getPlayer(0);
        owner->setAlive(c.ownerAlive);
        const uint32_t before = m_world.u().getSquadronCount();
        dying->spawnSkeleton();
        // Put back before the first assertion that can end the test, so the owner isn't left out
        // of the game for the next row.
        owner->setAlive(true);
        ASSERT_EQ(m_world.u().getSquadronCount(), before + (c.leaves ? 1u : 0u));
        if (!c.leaves)
            continue;
        // The map is ordered by id and the universe hands out ids above those already filed, so
        // its last entry is the squadron just made.
        const Squadron* skeleton = m_world.u().getSquadronIDMap().rbegin()->second;
        EXPECT_EQ(skeleton->getName(), "skeletonShip");
        ASSERT_EQ(skeleton->count(), 1u);
        const Ship* husk = skeleton->getFirstShip();
        EXPECT_EQ(husk->getStatic(), staticGet(EntType::Ship, "Husk", false));
        EXPECT_EQ(husk->getPlayerOwner(), owner);
        EXPECT_EQ(husk->getPosition(), dying->getPosition());
        EXPECT_EQ(husk->getVelocity(), dying->getVelocity());
        EXPECT_NE(husk->getLocalFlags() & Ent::LF_NotSelectable, 0u);
        EXPECT_FALSE(skeleton->isAsleep()) << "roused";
        for (uint32_t player = 0; player < 2; ++player)
            EXPECT_TRUE(skeleton->everSpottedBy(player)) << player;
    }
    m_type->spawnShipOnDeath.clear();
}

// Logs from the destructor too, so that the order of clean-ups and deletions can be read from one
// list.
class LoggingCommand : public Command {
public:
    LoggingCommand(Squadron* squadron, int32_t type, const char* name, std::vector<std::string>& log)
        : Command(type, squadron, Command::CO_Internal), m_name(name), m_log(log)
    {
    }
    ~LoggingCommand() override { m_log.push_back(std::string("delete ") + m_name); }
    void cleanUpCommand() override { m_log.push_back(std::string("clean ") + m_name); }

private:
    // Only the pointer is kept, so the name has to outlive the command. The test passes string
    // literals, which do.
    const char* m_name;
    // Refers to a vector local to the test, while the squadron lives on until TearDown. The
    // commands must therefore be deleted before the test body ends, which cleanUpSquadron does
    // here.
    std::vector<std::string>& m_log;
};

TEST_F(LegacySquadron, CleaningUpAnEmptiedSquadronCleansEveryCommandBeforeDeletingAny)
{
    Squadron* squadron = Make(2);
    std::vector<std::string> log;
    ASSERT_TRUE(squadron->addCommand(new LoggingCommand(squadron, LCOMMAND_Move, "parked", log)));
    // Moves the first command out of the active place, so that the second can take it and both
    // kinds of place are filled when the squadron is cleaned up.
    squadron->makeCurrentCommandInactive();
    // An internal command of another type keeps the parked one.
    ASSERT_TRUE(squadron->addCommand(new LoggingCommand(squadron, LCOMMAND_Attack, "running", log)));
    ASSERT_NE(squadron->getInactiveCommand(), nullptr);
    // Drops whatever the preparation logged, so the list compared below holds the work of
    // cleanUpSquadron alone.
    log.clear();
    squadron->cleanUpSquadron();
    // All cleans come before the first delete. Neither command's cleanUpCommand can then run when
    // the other command is already gone.
    const std::vector<std::string> expected = {"clean running", "clean parked", "delete running", "delete parked"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(squadron->getActiveCommand(), nullptr);
    EXPECT_EQ(squadron->getInactiveCommand(), nullptr);
    EXPECT_EQ(squadron->getFrustratedCommand(), nullptr);
}

TEST_F(LegacySquadron, ASquadronThatGoesLeavesTheUniversesMapAndAReplacedOneGoesOnce)
{
    Universe& world = m_world.u();
    Selection ships;
    for (Ship* ship : Ships(2))
        ships.push_back(ship);
    // Not kept in m_squadrons: these squadrons are filed in the world or deleted by hand, and the
    // fixture would delete them a second time.
    auto* first = new Squadron(ships, "wing");
    first->setID(40);
    world.addSquadron(first);
    ASSERT_EQ(world.findSquadron(40), first);
    // Deleted outside the universe's own pass, it is no longer listed.
    const uint32_t before = world.getSquadronCount();
    delete first;
    EXPECT_EQ(world.findSquadron(40), nullptr);
    EXPECT_EQ(world.getSquadronCount(), before - 1);
    // A squadron that takes another's id deletes that one, and the map keeps the new one.
    auto* second = new Squadron(ships, "wing");
    second->setID(41);
    world.addSquadron(second);
    auto* third = new Squadron(ships, "wing");
    third->setID(41);
    // Filing the third deletes the second, which carries the same id 41 and leaves the map as it
    // goes. That departure must not take the new entry along, so the order of removal and
    // insertion inside addSquadron matters.
    world.addSquadron(third);
    EXPECT_EQ(world.findSquadron(41), third);
    // One the map does not hold changes nothing when it goes.
    Squadron outside{Selection(), "outside"};
    // Same id as the filed squadron but another object: removal has to compare the squadron
    // itself, since a look at the id alone would throw out the third.
    outside.setID(41);
    world.removeSquadron(&outside);
    EXPECT_EQ(world.findSquadron(41), third);
}

TEST_F(LegacySquadron, DisablingCommandsClearsTheCommandAbilitiesOnly)
{
    Squadron* squadron = Make(2);
    for (Ship* ship : squadron->getShips()) {
        // Every ability is switched on first, so those found off afterwards are exactly the ones
        // disableCommands cleared.
        for (int32_t a = 0; a < AB_Count; ++a)
            ship->setAbilityActive(a, true);
    }
    squadron->disableCommands();
    // Compared as a whole list, so the test fails both when an ability listed here stays on and
    // when one not listed is switched off. A change to the order of the ability numbers has to be
    // followed here.
    const std::vector<int32_t> cleared = {0, 1, 3, 4, 5, 6, 7, 8, 9, 13, 14, 16, 17, 19, 23};
    for (Ship* ship : squadron->getShips()) {
        std::vector<int32_t> off;
        for (int32_t a = 0; a < AB_Count; ++a) {
            if (!ship->getAbilityActive(a))
                off.push_back(a);
        }
        EXPECT_EQ(off, cleared);
    }
}

TEST_F(LegacySquadron, HealthIsAFullSquadronsWhateverIsLeftAndZeroKillsEveryShip)
{
    Squadron* squadron = Make(3);
    EXPECT_FLOAT_EQ(squadron->getTotalMaxHealth(), 2500.0f) << "SquadronSize 5 x 500";
    EXPECT_FLOAT_EQ(squadron->getTotalHealth(), 1500.0f);
    // The value is set on each ship and not shared out among them: 3 ships at 200 make a total of
    // 600.
    squadron->setHealth(200.0f);
    EXPECT_FLOAT_EQ(squadron->getTotalHealth(), 600.0f);
    squadron->removeShip(squadron->getShips()[0]);
    // Still 5 x 500, as the maximum comes from the type's squadron size and not from the 2 ships
    // left. The ratio of total to maximum health therefore falls as ships are lost.
    EXPECT_FLOAT_EQ(squadron->getTotalMaxHealth(), 2500.0f);
    squadron->setHealth(0.0f);
    for (Ship* ship : squadron->getShips())
        EXPECT_TRUE(ship->isDead());
}

TEST_F(LegacySquadron, HyperspaceProgressRunsOverTheTypesOrTheRacesTimeAndStopsAtOne)
{
    const struct {
        // The type's own time comes first, then the race's, then 1. Progress grows by dt over that
        // time: 1 / 4 = 0.25, with a type time of 0 it is 1 / 2 = 0.5, with both at 0 it is 0.25 /
        // 1, and 6 / 4 = 1.5 is cut to 1.
        float alternative;
        float raceTime;
        float dt;
        float progress;
    } cases[] = {{4.0f, 2.0f, 1.0f, 0.25f}, {0.0f, 2.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 0.25f, 0.25f}, {4.0f, 2.0f, 6.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        // Player 0 plays race 1.
        m_definitions.file("scripts/race.lua", "races = {\n  { \"Reserved\", \"Nobody\", \"\", \"\", 9, 0, \"NONE\" },\n"
                                               "  { \"Kiith\", \"Kiith Sjet\", \"\", \"\", " +
                                                   std::to_string(c.raceTime) + ", 1, \"KIITH\" },\n}\n");
        ASSERT_TRUE(Race::Init());
        ASSERT_NE(Race::GetRaceAt(m_world.u().getPlayer(0)->getRace()), nullptr);
        EXPECT_FLOAT_EQ(Race::GetRaceAt(m_world.u().getPlayer(0)->getRace())->defaultTime, c.raceTime);
        m_type->alternativeHyperspaceTime = c.alternative;
        Squadron* squadron = Make(2);
        // A new squadron already stands at 1, so its progress is put back to 0 to give the update
        // something to run through.
        squadron->setHyperspaceProgress(0.0f, true);
        squadron->updateHyperspace(c.dt);
        EXPECT_FLOAT_EQ(squadron->getHyperspaceProgress(), c.progress);
    }
    // The race table is static and would otherwise outlive this test with the times of the last
    // row.
    Race::Clear();
    Squadron empty{Selection(), "empty"};
    empty.setID(9);
    empty.setHyperspaceProgress(0.0f, true);
    empty.updateHyperspace(0.1f);
    // With no ship there is neither a type nor an owner to take a time from. Progress goes
    // straight to 1 and is not spread over time, which would give 0.1 here.
    EXPECT_FLOAT_EQ(empty.getHyperspaceProgress(), 1.0f);
}

TEST_F(LegacySquadron, EachPlayerSpotsTheSquadronOnceByItsFirstShip)
{
    Squadron* squadron = Make(2);
    // The second ship is in full view of player 0 during the next two updates and still no event
    // comes. Sight of any ship but the first must not count.
    squadron->getShips()[1]->getVisibility().setLevel(0, Visibility::kSeen);
    squadron->update(0.1f);
    EXPECT_TRUE(m_events.of(GameEventKind::SquadronSpotted).empty()) << "only the first ship counts";
    squadron->getShips()[0]->getVisibility().setLevel(1, Visibility::kSecondary);
    squadron->update(0.1f);
    EXPECT_TRUE(m_events.of(GameEventKind::SquadronSpotted).empty()) << "only full sight";
    // Player 1 is set before player 0 on purpose or not, it makes no difference to the result: the
    // events below come in the order of the players and not of the sightings.
    squadron->getShips()[0]->getVisibility().setLevel(1, Visibility::kSeen);
    squadron->getShips()[0]->getVisibility().setLevel(0, Visibility::kSeen);
    squadron->update(0.1f);
    // The second update has to stay silent, because the squadron now remembers both players. Two
    // events in all, not four, prove it.
    squadron->update(0.1f);
    const auto spotted = m_events.of(GameEventKind::SquadronSpotted);
    ASSERT_EQ(spotted.size(), 2u);
    EXPECT_EQ(spotted[0].player, m_world.u().getPlayer(0));
    EXPECT_EQ(spotted[1].player, m_world.u().getPlayer(1));
    EXPECT_EQ(spotted[0].squadron, squadron);
    EXPECT_TRUE(squadron->everSpottedBy(0));
    EXPECT_TRUE(squadron->everSpottedBy(1));
}

TEST_F(LegacySquadron, LosingShipsTellsOfTheSecondToLastAndTheLastLeavesEveryList)
{
    Squadron* squadron = Make(3);
    // Two lists that registered with it, one holding it twice.
    SquadronList first;
    SquadronList second;
    first.push_back(squadron);
    // Adds without looking for an entry already there, which is how the list comes to hold the
    // squadron twice. Leaving it must then remove both entries.
    second.push_back_no_find(squadron);
    second.push_back_no_find(squadron);
    // The lists are entered by hand as the squadron's back references, each once. They are local
    // to the test while the squadron lives longer, so the loss of the last ship must clear them,
    // or the squadron would keep pointers to lists that are gone.
    squadron->m_lists = {&first, &second};
    const std::vector<Ship*> ships = squadron->getShips();
    squadron->removeShip(ships[0]);
    EXPECT_TRUE(m_events.of(GameEventKind::Combat).empty());
    EXPECT_EQ(ships[0]->getSquadron(), nullptr) << "the ship is let go";
    squadron->removeShip(ships[1]);
    const auto combat = m_events.of(GameEventKind::Combat);
    // Going from 3 ships to 2 publishes nothing; going from 2 to 1 publishes once. The message
    // belongs to that one step and not to every loss.
    ASSERT_EQ(combat.size(), 1u);
    EXPECT_EQ(combat[0].status, 12);
    EXPECT_TRUE(first.has(squadron));
    squadron->removeShip(ships[2]);
    EXPECT_FALSE(first.has(squadron));
    EXPECT_FALSE(second.has(squadron));
    EXPECT_TRUE(squadron->m_lists.empty());
    EXPECT_EQ(squadron->getLeadShip() == nullptr || squadron->count() == 0, true);
    // A ship that leaves the simulation leaves its squadron and formation.
    Squadron* other = Make(2);
    Ship* doomed = other->getShips()[0];
    Formation* formation = other->getFormations()[0];
    doomed->makeZombie();
    EXPECT_EQ(other->count(), 1u);
    EXPECT_EQ(formation->getShipSelection().count(), 1u);
    // The slot of the lost ship stays empty and the ship behind it doesn't move up. Code that
    // walks the slots has to expect null in them.
    EXPECT_EQ(formation->getShipAtPosition(0), nullptr);
    EXPECT_EQ(doomed->getSquadron(), nullptr);
}

TEST_F(LegacySquadron, TheTickDropsFormationsWithoutShipsAndSkipsSleepingOnes)
{
    Squadron* squadron = Make(4);
    squadron->FormFormations(2);
    Formation* emptied = squadron->getFormations()[0];
    // A copy of the selection is passed, since removing ships changes the formation's own list
    // while it would still be read as the argument.
    emptied->removeShips(Selection(emptied->getShipSelection()));
    // The first formation has no ships and the second only sleeps, so the tick meets both cases at
    // once: it must delete the one and keep the other, still asleep.
    squadron->getFormations()[1]->setSleepingFlag(true);
    squadron->update(0.1f);
    ASSERT_EQ(squadron->getFormations().size(), 1u);
    EXPECT_TRUE(squadron->getFormations()[0]->isSleeping());
    squadron->rouse();
    EXPECT_FALSE(squadron->isAsleep());
    EXPECT_FALSE(squadron->getFormations()[0]->isSleeping());
    squadron->anesthetize();
    EXPECT_TRUE(squadron->isAsleep());
    EXPECT_TRUE(squadron->getFormations()[0]->isSleeping());
    for (Ent* ent : squadron->getFormations()[0]->getShipSelection())
        EXPECT_NE(ent->getDeterministicFlags() & Ent::DF_Sleeping, 0u);
}

// What a formation command that rebuilds its squadron's formations saw: whether it (and with it
// its formation) was deleted while its own update still ran, and how often it was deleted.
struct RebuildSeen {
    bool running = false;
    bool deletedWhileRunning = false;
    int deleted = 0;
};

// Rebuilds its squadron's formations from inside its update, as an attack style's move order or
// a carrier's launch does: gathering every ship round the lead ship, or splitting them in two.
class RebuildingCommand : public FormationCommand {
public:
    RebuildingCommand(Formation* formation, bool reform, RebuildSeen& seen)
        : FormationCommand(formation), m_reform(reform), m_seen(&seen)
    {
    }
    ~RebuildingCommand() override
    {
        // Once set, the mark stays: a later deletion outside an update can't clear it.
        m_seen->deletedWhileRunning = m_seen->deletedWhileRunning || m_seen->running;
        ++m_seen->deleted;
    }
    int32_t update(float) override
    {
        // Kept outside the command: it must not be gone by the time the rebuild returns.
        RebuildSeen* seen = m_seen;
        // Fetched before the rebuild along with the record, so nothing after the call has to go
        // through the command itself.
        Squadron* squadron = getSquadron();
        seen->running = true;
        if (m_reform)
            squadron->ReformFormation(getLeadShip());
        else
            squadron->FormFormations(2);
        seen->running = false;
        return 0;
    }
    Type getType() const override { return Move; }
    const char* saveToken() const override { return "RebuildingCommand"; }

private:
    bool m_reform;
    // Points to a record of the test, which has to outlive the command, since the destructor still
    // writes to it.
    RebuildSeen* m_seen;
};

// A formation whose own command rebuilds the squadron's formations is not deleted under its
// update: it goes once the update has returned, and every ship flies one of the new formations.
TEST_F(LegacySquadron, AFormationRebuiltFromInsideItsOwnUpdateGoesOnlyOnceTheUpdateReturns)
{
    struct Case {
        const char* name;
        bool reform;
        std::vector<uint32_t> sizes;
    };
    const Case cases[] = {{"reform round the lead ship", true, {4}}, {"split in two", false, {2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives id 1 to the first row's squadron and 2 to the second's, as m_squadrons keeps those
        // of earlier rows.
        Squadron* squadron = Make(4, static_cast<uint32_t>(m_squadrons.size() + 1));
        // Needed because the tick skips sleeping formations and a new squadron sleeps: without it
        // the command's update would never run and nothing would be tested.
        squadron->rouse();
        ASSERT_EQ(squadron->getFormations().size(), 1u);
        Formation* old = squadron->getFormations()[0];
        RebuildSeen seen;
        old->setFormationCommand(new RebuildingCommand(old, c.reform, seen));
        squadron->update(0.1f);
        EXPECT_FALSE(seen.deletedWhileRunning);
        // Exactly once, and already by the end of the same squadron update, so the old formation
        // neither lingers nor is freed twice.
        EXPECT_EQ(seen.deleted, 1);
        EXPECT_EQ(Sizes(*squadron), c.sizes);
        const std::vector<Formation*>& now = squadron->getFormations();
        // Each ship must point to a formation still in the squadron's list. One left pointing to
        // the old formation would hold a dangling pointer from here on.
        for (Ship* ship : squadron->getShips())
            EXPECT_NE(std::find(now.begin(), now.end(), ship->getFormation()), now.end());
        // The new formations fly on.
        squadron->update(0.1f);
        EXPECT_EQ(Sizes(*squadron), c.sizes);
        // The command went with the old formation and was not handed on to the new ones, so a
        // second tick doesn't rebuild again.
        EXPECT_EQ(seen.deleted, 1);
    }
}

}  // namespace
}  // namespace legacy_squadron

namespace legacy_squadron {
namespace {

TEST_F(LegacySquadron, ASavedSquadronLoadsWithItsShipsFormationsAndSettingsAndSavesTheSameBytes)
{
    const struct {
        const char* name;
        int32_t tactics;
        // What the loaded squadron must report. The two values outside the enumeration come back
        // as DEFENSIVE, so a damaged or odd save can't bring in tactics without a pattern.
        int32_t loaded;
    } cases[] = {{"aggressive", AGGRESSIVE, AGGRESSIVE}, {"passive", PASSIVE, PASSIVE}, {"out of range", 7, DEFENSIVE},
                 {"negative", -2, DEFENSIVE}};
    // The types are read: the save goes to a plain disk path, which no alias may stand before.
    FilePath::RemoveAlias("data", "ship definitions");
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LegacySaveRoundTrip trip;
        Selection ships;
        // These ships belong to the round trip and not to m_ships, because dropMade removes them
        // in the middle of the test and TearDown would delete them again.
        for (int i = 0; i < 5; ++i)
            ships.push_back(trip.keep(new Ship("Fighter", m_world.u().getPlayer(1))));
        Squadron* squadron = trip.keep(new Squadron(ships, "wing"));
        squadron->setID(12);
        squadron->FormFormations(2);
        // Goes straight to the field, so that values setTactics isn't meant to take can reach the
        // save.
        squadron->m_tactics = c.tactics;
        squadron->setAsSpotted(1);
        // This and the settings round it differ from what a new squadron has, such as a progress
        // of 1, so they can only be right after loading if they were really saved.
        squadron->setHyperspaceProgress(0.25f, false);
        squadron->m_canHyperspace = true;
        squadron->m_hasBeenInWorldBoundsDesignerHack = true;
        ASSERT_TRUE(trip.save()) << trip.refusal();
        // Copied before the originals are dropped, to be compared with the second save further
        // down.
        const std::string first = trip.savedBytes();
        trip.dropMade();
        const std::vector<SaveObject*> loaded = trip.load();
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        Squadron* back = nullptr;
        for (SaveObject* object : loaded) {
            if (auto* found = dynamic_cast<Squadron*>(object))
                back = found;
        }
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getID(), 12u);
        EXPECT_EQ(back->getName(), "wing");
        EXPECT_EQ(back->getTactics(), c.loaded);
        EXPECT_EQ(back->count(), 5u);
        EXPECT_EQ(Sizes(*back), (std::vector<uint32_t>{2, 2, 1}));
        EXPECT_TRUE(back->everSpottedBy(1));
        EXPECT_FALSE(back->everSpottedBy(0));
        EXPECT_FLOAT_EQ(back->getHyperspaceProgress(), 0.25f);
        EXPECT_TRUE(back->m_canHyperspace);
        EXPECT_TRUE(back->m_hasBeenInWorldBoundsDesignerHack);
        EXPECT_TRUE(back->isAsleep());
        ASSERT_NE(back->getActiveCommand(), nullptr);
        EXPECT_EQ(back->getActiveCommand()->getCommandType(), LCOMMAND_Idle);
        EXPECT_EQ(back->getShipTypeId(), Qv2Identify::GetEntStaticId("Fighter"));
        // It watches its ships again: one leaving is let go.
        Ship* leaving = back->getShips()[0];
        // Only rows whose tactics survive unchanged can give the same bytes: a 7 that was loaded
        // as DEFENSIVE is written back as another number.
        if (c.tactics == c.loaded) {
            LegacySaveRoundTrip again;
            ASSERT_TRUE(again.save()) << again.refusal();
            EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
        }
        // Comes after the second save, since losing a ship would change the bytes compared there.
        back->removeShip(leaving);
        EXPECT_EQ(back->count(), 4u);
    }
}

}  // namespace
}  // namespace legacy_squadron

namespace legacy_squadron {
namespace {

TEST(LegacySquadronFactory, TheUniverseHandsOutEachSquadronIdOnceAboveEveryIdFiledAndAcrossALoad)
{
    QvTest::TempDir dir;
    const std::string saved = dir / "ids.game";
    {
        SimKit::Diagnostics quiet;
        SimKit::World world;
        LegacyDefinitionKit::ShipDefinitions definitions;
        ASSERT_TRUE(definitions.ready());
        definitions.ship("Fighter");
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        ASSERT_NE(type, nullptr);
        // One ship per squadron is enough here, as only the ids matter.
        type->SquadronSize = 1;
        std::vector<uint32_t> ids;
        for (int i = 0; i < 3; ++i) {
            Squadron* made = EntFactory::instance()->createSquadron("wing", "Fighter", 0, 0);
            ASSERT_NE(made, nullptr);
            ids.push_back(made->getID());
        }
        EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3}));
        // A level's squadron filed under its own id: the next one handed out is above it.
        Selection ships;
        ships.push_back(SimKit::file(new Ship("Fighter", world.u().getPlayer(0)), vector3(500.0f, 0.0f, 0.0f)));
        // Id 10 leaves a gap after 3. The next id must be 11: filling the gap with 4 could later
        // run into the filed 10.
        ASSERT_NE(SimKit::fileSquadron(ships, 10, "level"), nullptr);
        Squadron* next = EntFactory::instance()->createSquadron("wing", "Fighter", 0, 0);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getID(), 11u);
        FilePath::RemoveAlias("data", "ship definitions");
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
        // Saved inside the block, which then ends the first world and its definitions, so the
        // second world starts with nothing but the file.
        ASSERT_TRUE(SimKit::saveWorld(saved));
    }
    SimKit::Diagnostics quiet;
    SimKit::World world;
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorld(saved, refusal)) << refusal;
    // Three from the loop, the one filed under id 10 and the one made after it.
    EXPECT_EQ(world.u().getSquadronCount(), 5u);
    EXPECT_EQ(world.u().handOutSquadronID(), 12u) << "the loaded universe goes on from the last id it handed out";
}

TEST(LegacySquadronFactory, AFactorySquadronIsSavedAsItsOwnRecordAndTheUniverseFindsItAgain)
{
    QvTest::TempDir dir;
    const std::string saved = dir / "world.game";
    uint32_t id = 0;
    {
        SimKit::Diagnostics quiet;
        SimKit::World world;
        LegacyDefinitionKit::ShipDefinitions definitions;
        ASSERT_TRUE(definitions.ready());
        definitions.ship("Fighter");
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        ASSERT_NE(type, nullptr);
        type->SquadronSize = 3;
        // The tactics set below fly a pattern of the data.
        type->passiveFormation = "wall";
        definitions.file("scripts/formations/wall.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        Squadron* squadron = EntFactory::instance()->createSquadron("wing", "Fighter", 0, 0);
        ASSERT_NE(squadron, nullptr);
        id = squadron->getID();
        EXPECT_EQ(squadron->count(), 3u);
        ASSERT_EQ(squadron->getFormations().size(), 1u);
        EXPECT_EQ(squadron->getFormations()[0]->getShipSelection().count(), 3u);
        ASSERT_NE(squadron->getActiveCommand(), nullptr);
        EXPECT_TRUE(squadron->isAsleep());
        for (Ship* ship : squadron->getShips())
            EXPECT_EQ(ship->getSquadron(), squadron);
        // Differs from the DEFENSIVE of a new squadron, so the tactics found after loading must
        // come from the save.
        squadron->setTactics(PASSIVE);
        FilePath::RemoveAlias("data", "ship definitions");
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
        ASSERT_TRUE(SimKit::saveWorld(saved));
    }
    SimKit::Diagnostics quiet;
    SimKit::World world;
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorld(saved, refusal)) << refusal;
    // Looked up by id, as the pointer from the first world died with it.
    Squadron* back = world.u().findSquadron(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(world.u().getSquadronCount(), 1u);
    EXPECT_EQ(back->getName(), "wing");
    EXPECT_EQ(back->getTactics(), PASSIVE);
    EXPECT_EQ(back->count(), 3u);
    ASSERT_EQ(back->getFormations().size(), 1u);
    for (Ship* ship : back->getShips())
        EXPECT_EQ(ship->getSquadron(), back);
    // Runs the loaded squadron through real ticks, which would drop it or fail if its ships,
    // formation or command had not been joined up again.
    world.tick(3);
    EXPECT_EQ(world.u().findSquadron(id), back);
}

}  // namespace
}  // namespace legacy_squadron

namespace legacy_squadron {
namespace {

TEST_F(LegacySquadron, TheWorldBoundsAreTestedAtTheFirstFormationsLeadShip)
{
    const vector3 inner = m_world.u().getWorldBoundsInner();
    const vector3 outer = m_world.u().getWorldBoundsOuter();
    const struct {
        const char* name;
        // The rows cover both boxes: a point on the inner face still counts as inside, the
        // midpoint of the two faces on y is in the outer box only, and twice the outer z on the
        // negative side is in neither.
        vector3 at;
        bool inner, outer;
    } cases[] = {
        {"the centre", vector3::zero, true, true},
        {"on the inner face", vector3(inner.x, 0.0f, 0.0f), true, true},
        {"between the boxes", vector3(0.0f, (inner.y + outer.y) * 0.5f, 0.0f), false, true},
        {"outside both", vector3(0.0f, 0.0f, -outer.z * 2.0f), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* squadron = Make(2);
        // Only the first ship is moved. The second stays near the centre, so the answers for the
        // far rows can't come from it or from an average of the two.
        squadron->getShips()[0]->setPosition(c.at);
        EXPECT_EQ(squadron->inWorldBoundInner(), c.inner);
        EXPECT_EQ(squadron->inWorldBoundOuter(), c.outer);
        EXPECT_EQ(squadron->getPositionDtrm().z, c.at.z);
    }
    Squadron empty{Selection(), "empty"};
    empty.setID(9);
    EXPECT_TRUE(empty.inWorldBoundInner()) << "the zero vector without formations";
    EXPECT_EQ(empty.getLeadShip(), nullptr);
}

TEST_F(LegacySquadron, AStrikeGroupPointerIsForgottenOnlyForItsOwnGroup)
{
    // The universe owns the groups.
    const auto tree = StrikeGroupTreeKit::read("strikegroup = { Name = 'Probe' }");
    ASSERT_NE(tree, nullptr);
    StrikeGroup& first = *new StrikeGroup(*tree, "Probe");
    StrikeGroup& second = *new StrikeGroup(*tree, "Probe");
    Squadron* squadron = Make(2);
    squadron->addToStrikeGroup(&first);
    EXPECT_EQ(squadron->getStrikeGroup(), &first);
    squadron->addToStrikeGroup(&first);
    EXPECT_EQ(squadron->getStrikeGroup(), &first) << "joining its own group again keeps it there";
    // Asked to forget a group it isn't in, the squadron keeps its pointer. A group that lets go
    // late can therefore not undo a move to another one.
    squadron->unsetStrikeGroupPointer(&second);
    EXPECT_EQ(squadron->getStrikeGroup(), &first);
    squadron->addToStrikeGroup(&second);
    EXPECT_EQ(squadron->getStrikeGroup(), &second);
    squadron->unsetStrikeGroupPointer(&second);
    EXPECT_EQ(squadron->getStrikeGroup(), nullptr);
    squadron->addToStrikeGroup(&first);
    Squadron::removeAllFromTheirStrikeGroup({squadron});
    EXPECT_EQ(squadron->getStrikeGroup(), nullptr);
    // This time the group adds the squadron, and the membership has to be known on both sides for
    // disableCommands to end it from the squadron's.
    first.addSquadron(squadron);
    EXPECT_TRUE(first.getSquadrons().has(squadron));
    squadron->disableCommands();
    EXPECT_EQ(squadron->getStrikeGroup(), nullptr) << "disabled commands leave the group";
}

}  // namespace
}  // namespace legacy_squadron

namespace legacy_squadron {
namespace {

TEST_F(LegacySquadron, ShipWiseOperationsReachEveryShipInOrder)
{
    Squadron* squadron = Make(3);
    const std::vector<Ship*> ships = squadron->getShips();
    squadron->setInHyperspace(true);
    for (Ship* ship : ships)
        EXPECT_TRUE(ship->isInHyperspace());
    EXPECT_TRUE(squadron->isInHyperspace());
    squadron->setInHyperspace(false);
    EXPECT_FALSE(squadron->isInHyperspace());
    squadron->setFOWVisible(false);
    for (Ship* ship : ships)
        EXPECT_FALSE(ship->isFOWVisible());
    squadron->setFOWVisible(true);
    for (Ship* ship : ships)
        EXPECT_TRUE(ship->isFOWVisible());
    EXPECT_FALSE(squadron->isAttacking());
    EXPECT_FALSE(squadron->isBeingAttacked());
    EXPECT_FALSE(squadron->isNISSquad());
    // Each ship takes the full 100 and not a third of it: 500 - 100 = 400.
    squadron->takeDamage(100.0f);
    for (Ship* ship : ships)
        EXPECT_FLOAT_EQ(ship->getCurrentHealth(), 400.0f);
    // The maximum of one ship, unlike getTotalMaxHealth, which answers for a full squadron.
    EXPECT_FLOAT_EQ(squadron->getMaxHealth(), 500.0f);
    EXPECT_EQ(squadron->getSubSystem("none"), nullptr);
    EXPECT_FALSE(squadron->instantlyBuildSubSystem(12345u));
    EXPECT_EQ(squadron->getDockFamilyID(), m_type->GetDockFamilyIndex());
    // A ship that joins is pointed at the squadron and its owner's lists take it.
    Ship* joining = Ships(1)[0];
    squadron->addShip(joining);
    EXPECT_EQ(joining->getSquadron(), squadron);
    // Either list will do, as the check is only that joining has filed the ship with its owner,
    // awake or asleep.
    EXPECT_TRUE(m_world.u().getPlayer(0)->getAwakeShips().has(joining) ||
                m_world.u().getPlayer(0)->getSleepingShips().has(joining));
    // Without ships nothing is done and the answers are neutral.
    Squadron empty{Selection(), "empty"};
    empty.setID(9);
    empty.setHealth(0.0f);
    empty.setSpeedMultiplier(2.0f);
    EXPECT_FLOAT_EQ(empty.getTotalHealth(), 0.0f);
    EXPECT_FLOAT_EQ(empty.getTotalMaxHealth(), 0.0f);
    // The 2 asked for above had no ship to be kept on, so the neutral factor 1 is returned.
    EXPECT_FLOAT_EQ(empty.getSpeedMultiplier(), 1.0f);
    EXPECT_EQ(empty.getPlayerOwner(), nullptr);
    EXPECT_EQ(empty.getFormationType(), "");
}

// What the frame shows is where the ships were blended to, not where the tick has moved them since:
// the marker's box, centre and radius and the drawn lead position come from the interpolated record.
TEST_F(LegacySquadron, TheDrawnBoundsAndPositionAreTheInterpolatedOnesNotTheTicks)
{
    Squadron* squadron = Make(3);
    // Awake: a sleeping ship's box corner is where it lies.
    squadron->rouse();
    // The clock is static and shared with all other code, so its value is kept and put back once
    // the records are filled.
    const float saved = Interpolator::m_totalTime;
    Interpolator::m_totalTime = saved + 1.0f;
    const vector3 drawn[3] = {vector3(-4.0f, 2.0f, 0.0f), vector3(6.0f, -8.0f, 1.0f), vector3(0.0f, 0.0f, 5.0f)};
    for (uint32_t i = 0; i < 3; ++i) {
        Ship* ship = squadron->getShips()[i];
        ship->setPosition(drawn[i]);
        // Takes the present position into the ship's interpolated record. The move that follows
        // leaves that record behind, so drawn and real positions lie 1000 apart on each axis.
        ship->getInterpolData().update(false, 0.0f);
        // The tick goes on; nothing is blended again before the frame.
        ship->setPosition(drawn[i] + vector3(1000.0f, 1000.0f, 1000.0f));
    }
    Interpolator::m_totalTime = saved;
    squadron->computeBounds();
    const float sphere = squadron->getShips()[0]->getBoundingSphere().Radius;
    // Centre minus position is the offset of the model's middle, the same for all three ships. The
    // least x, y and z of the drawn points are then added: -4 from the first, -8 from the second
    // and 0 from the first.
    const vector3 low = squadron->getShips()[0]->getInterpolatedGeometricCenter() - drawn[0] + vector3(-4.0f, -8.0f, 0.0f);
    // The greatest values are 6, 2 and 5, so the box measures 10 by 10 by 5. Its diagonal is the
    // root of 100 + 100 + 25 = 225, which is 15, and half of that, 7.5, goes into the radius
    // below.
    const vector3 high = low + vector3(10.0f, 10.0f, 5.0f);
    EXPECT_TRUE((squadron->m_boundsMin - low).length() < 1e-4f);
    EXPECT_TRUE((squadron->m_boundsMax - high).length() < 1e-4f);
    EXPECT_TRUE((squadron->m_boundsCentre - (low + high) * 0.5f).length() < 1e-4f);
    EXPECT_NEAR(squadron->m_radius, 0.5f * std::sqrt(225.0f) + sphere, 1e-4f) << "half the diagonal plus one ship";
    const Ship* lead = squadron->getFormations()[0]->getLeadShip();
    ASSERT_NE(lead, nullptr);
    // One past the last index, so that a lead ship missing from the squadron is caught by the
    // assertion before drawn is read with it.
    uint32_t at = 3;
    for (uint32_t i = 0; i < 3; ++i) {
        if (squadron->m_Ships[i] == lead)
            at = i;
    }
    ASSERT_LT(at, 3u);
    EXPECT_TRUE((squadron->getPositionVis() - drawn[at]).length() < 1e-4f);
    EXPECT_FALSE((squadron->getPositionDtrm() - drawn[at]).length() < 1.0f) << "the tick's own position differs";
    // Nothing to draw: the zero vector.
    Squadron empty{Selection(), "empty"};
    EXPECT_TRUE(empty.getPositionVis() == vector3::zero);
}

}  // namespace
}  // namespace legacy_squadron
