// The legacy parades round a carrier: when a parade ends (the carrier docking, retiring, jumping,
// in a gate, dead; a carrier without a parade formation), facing the carrier's travel over a
// speed of 50, arriving by hyperspace in the slot, a ship that cannot move freely flying once, the
// rally parade's single flight at the rally point in the rally frame, slots freed for the next
// squadron, the nearest ship to parade with, and each record saved, loaded and saved again. The
// parade layout is a script the tests write; the ships are types defined by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_parade {
namespace {

// Length of one update step. It is passed to every updateCommand call here, so a loop of 20
// updates covers 2 units of time and one of 1000 covers 100.
constexpr float kTick = 0.1f;

// A squadron may have no active command; that reads as -1 here instead of dereferencing null, so a
// test reports a mismatch rather than crashing.
int32_t TypeOf(const Command* command) { return command != nullptr ? command->getCommandType() : -1; }
std::string NameOf(const Command* command) { return command != nullptr ? command->getName() : "-"; }

// A jump standing for the hyperspace command, in the state a test gives it.
class Jump : public HyperSpaceBaseCommand {
public:
    // The state is written after the base constructor has run, so whatever the base class set is
    // replaced by the value the test asks for.
    Jump(Squadron* squadron, int32_t state) : HyperSpaceBaseCommand(LCOMMAND_Hyperspace, squadron, CO_Order)
    {
        m_State = state;
    }
    // Zero transit time and two empty exits: the command carries a state for the parade to look at
    // and moves no ship itself.
    float getTransitTime() const override { return 0.0f; }
    void exitHyperspace() override {}
    void dropOutOfHyperspace() override {}
};

// Compares one component at a time with an absolute tolerance. From 1024 upwards neighbouring
// floats lie more than 1e-4 apart, so results such as 1100, 1300 or 2300 have to match exactly;
// keep expected values exactly representable.
void ExpectNear(const vector3& got, const vector3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Fighters of three ships parading round a carrier of player 0; the carrier's parade script puts
// fighters at (100, 0, 300) facing +x, one slot 50 further along +z per squadron, and anything
// else at (0, -200, 0).
class LegacyParade : public ::testing::Test {
protected:
    // Order matters: the types are defined first, then looked up, then given abilities and command
    // data, and only after that does a test create ships from them. A fatal assertion here makes
    // gtest skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Fighter", "s.maxhealth = 100\n");
        m_definitions.ship("Carrier", "s.maxhealth = 5000\n");
        // Each line gives a type name, the offset of slot 0, the heading, the direction of growth
        // and the spacing. Fighter slot n is therefore at (100, 0, 300 + 50n): slot 0 at z 300,
        // slot 1 at z 350.
        m_definitions.file("scripts/Formations/carrierparade.lua",
                           "paradeSlot('FIGHTER', {100, 0, 300}, {1, 0, 0}, {0, 0, 1}, 50)\n"
                           "paradeSlot('MISC', {0, -200, 0}, {0, 0, 1}, {0, 0, 1}, 50)\n");
        // The cast gives null both for a missing definition and for one of another class; the two
        // assertions below catch either before the pointers are used.
        m_fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        m_carrier = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Carrier", false));
        ASSERT_NE(m_fighter, nullptr);
        ASSERT_NE(m_carrier, nullptr);
        m_fighter->SquadronSize = 3;
        // Only the fighters get the parade ability and parade command data. The carrier is what
        // they parade round, so it gets movement alone.
        for (int32_t ability : {AB_Move, AB_Attack, AB_Parade})
            m_fighter->abilities[ability] = true;
        m_fighter->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        m_fighter->setCommandData(LCOMMAND_Parade, new ParadeCommandStaticInfo());
        m_carrier->abilities[AB_Move] = true;
        m_carrier->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        // The rally parade test reaches the rally point through the carrier's ship hold, which it
        // asserts to be there.
        m_carrier->setShipHoldStatic(new ShipHoldStatic());
        // The script's name without folder or extension. It counts for carriers made afterwards: a
        // test that clears it gets a carrier without a formation, while carriers made before keep
        // theirs.
        m_carrier->paradeData = "carrierparade";
        ASSERT_TRUE(GameEventSys::Initialize());
    }
    // These systems are global, so they are torn down after each test to keep its ships and slots
    // out of the next one. gtest calls this even when an assertion in SetUp has failed.
    void TearDown() override
    {
        GameEventSys::Shutdown();
        EntFactory::shutdown();
        ParadeManager::release();
    }

    // Creates a squadron and lays its ships out 40 apart along +x from `at`: three fighters at x =
    // -500 stand at -500, -460 and -420. Returns null if the factory makes none, so callers check
    // before use. With `ships` at 0 the number is left to the factory.
    Squadron* make(const char* type, int32_t owner, const vector3& at, uint32_t ships = 0)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(type, type, owner, ships);
        if (squadron == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            squadron->m_Ships[i]->setPosition(at + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        // Done after the ships are placed, because each formation takes its position from its lead
        // ship. The identity axes give every test the same known starting orientation.
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        return squadron;
    }
    // The carrier always belongs to player 0, the same owner as the fighters that parade round it.
    // Null means the squadron could not be made.
    Ship* makeCarrier(const vector3& at = vector3::zero)
    {
        Squadron* squadron = make("Carrier", 0, at, 1);
        return squadron != nullptr ? squadron->getFirstShip() : nullptr;
    }
    // Fighters near the origin given a parade round `carrier`, its registration and first flight
    // done.
    Squadron* parading(Ship* carrier, int32_t mode = ParadeCommand::PM_Normal)
    {
        Squadron* fighters = make("Fighter", 0, vector3(-500.0f, 0.0f, 0.0f));
        if (fighters == nullptr)
            return nullptr;
        // `carrier` is dereferenced here, so it must not be null; the tests assert that before
        // calling.
        fighters->orderParadeCommand(carrier->getEntID(), 0, Command::CO_Internal, mode);
        // This single update takes the parade through registering and its first flight. For a ship
        // that cannot move freely it also ends the parade, so the returned squadron may already be
        // idle.
        fighters->updateCommand(kTick);
        return fighters;
    }
    // Null when the active command is anything but a ParadeCommand, which is how the tests see
    // that a parade has ended. The type number would not do, since the rally parade reports
    // LCOMMAND_Parade as well.
    static ParadeCommand* paradeOf(const Squadron* squadron)
    {
        return dynamic_cast<ParadeCommand*>(squadron->getActiveCommand());
    }
    // Reads the first formation only, so the squadron must have at least one. The goal belongs to
    // the formation, not the command, and can still be read after the parade is over.
    static const DynamicPoint& goal(const Squadron* squadron)
    {
        return squadron->getFormations().front()->getOriginalGoal().getDynamicPoint();
    }
    // Sets the frame counter so that the squadron's next update re-gives its station.
    static void stationFrame(const Squadron* squadron)
    {
        // A station step falls on a frame where frame + squadron ID is divisible by 8, so
        // squadrons with different IDs take turns. With ID 5 and the counter at 8, the search
        // tries 9 (14), 10 (15) and stops at 11 (16). Starting at the next frame makes the counter
        // always move forward, by 8 at most.
        uint32_t frame = universe->m_frameCount + 1;
        while (((frame + squadron->getID()) & 7u) != 0)
            ++frame;
        universe->m_frameCount = frame;
    }

    // Declared ahead of the definitions, so the world is constructed before them and destroyed
    // after them.
    SimKit::World m_world{3};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    // Both are looked up in SetUp. Tests change these shared types to affect the ships they create
    // next.
    ShipStatic* m_fighter = nullptr;
    ShipStatic* m_carrier = nullptr;
};

TEST_F(LegacyParade, TheFirstFlightTakesTheTypesSlotFollowingTheCarrierAndShowsTheShipsLaunched)
{
    // The carrier stands away from the origin so that the slot's offset and its world position
    // differ: 1000 + 100 gives x = 1100, while the offset stays (100, 0, 300). A mix-up of the two
    // spaces would show.
    Ship* carrier = makeCarrier(vector3(1000.0f, 0.0f, 0.0f));
    ASSERT_NE(carrier, nullptr);
    QvTest::StandInRecorder recorder;
    Squadron* fighters = parading(carrier);
    ASSERT_NE(fighters, nullptr);
    ParadeCommand* parade = paradeOf(fighters);
    ASSERT_NE(parade, nullptr);
    EXPECT_EQ(TypeOf(parade), LCOMMAND_Parade);
    EXPECT_EQ(NameOf(parade), "COMMAND_Parade");
    EXPECT_EQ(parade->m_paradeState, ParadeCommand::PS_InParade);
    EXPECT_FALSE(parade->m_initial);
    ExpectNear(parade->m_offset, vector3(100.0f, 0.0f, 300.0f), "the slot");
    ExpectNear(parade->m_heading, vector3(1.0f, 0.0f, 0.0f), "its heading");
    const DynamicPoint& point = goal(fighters);
    EXPECT_EQ(point.m_EntID, carrier->getEntID()) << "the point follows the carrier";
    ExpectNear(point.m_Offset, parade->m_offset, "in its body space");
    EXPECT_TRUE(point.m_OffsetInBodySpace);
    // Row 2 of the orientation is the forward axis and row 1 is up, a convention the other tests
    // rely on too.
    ExpectNear(point.m_orientation.GetRow(2), vector3(1.0f, 0.0f, 0.0f), "the slot heading as third row");
    ExpectNear(point.m_orientation.GetRow(1), vector3(0.0f, 1.0f, 0.0f), "up as second");
    ExpectNear(point.freshPosition(), vector3(1100.0f, 0.0f, 300.0f), "the slot in the world");
    const FormationTargetInfo& flight = fighters->getFormations().front()->getOriginalGoal();
    EXPECT_TRUE(flight.getMoveInfinitelyClose() && flight.getDoPathFinding() && flight.getMatchGoalHeading());
    // Each ship has shown "Launched" (no related-state tables are loaded here, so the flag stays).
    for (Ship* ship : fighters->getShips()) {
        ASSERT_NE(ship->getMadState(), nullptr);
        EXPECT_TRUE(ship->getMadState()->getState(MADSTATE_Launched));
    }
}

TEST_F(LegacyParade, TheParadeEndsWhenTheCarrierLeavesOrDiesAndTheSquadronFallsBackToIdle)
{
    struct Case {
        const char* what;
        int32_t command;  // the carrier squadron's active command: -1 none
        int32_t state;    // its jump state
        bool passiveEvenIfOff;
        bool dies;
        bool ends;
    };
    // The jump cases come in pairs on either side of a limit: state 2 ends the parade for a plain
    // jump where 1 does not, and for a gate jump 3 ends it where 2 does not. Docking and retiring
    // end it only while the passive actions flag is off.
    const Case cases[] = {
        {"nothing", -1, 0, false, false, false},
        {"docking", LCOMMAND_Dock, 0, false, false, true},
        {"retiring", LCOMMAND_Retire, 0, false, false, true},
        {"retiring, passive actions kept", LCOMMAND_Retire, 0, true, false, false},
        {"docking, passive actions kept", LCOMMAND_Dock, 0, true, false, false},
        {"jumping, entering", LCOMMAND_Hyperspace, 2, false, false, true},
        {"jumping, not yet entering", LCOMMAND_Hyperspace, 1, false, false, false},
        {"in its gate", LCOMMAND_HyperspaceViaGate, 3, false, false, true},
        {"on the way to its gate", LCOMMAND_HyperspaceViaGate, 2, false, false, false},
        {"dead", -1, 0, false, true, true},
        {"moving", LCOMMAND_Move, 0, false, false, false},
    };
    // Each case makes its own carrier and fighters. Those of earlier cases stay in the world, so
    // the checks go through this case's pointers only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ship* carrier = makeCarrier();
        ASSERT_NE(carrier, nullptr);
        Squadron* fighters = parading(carrier);
        ASSERT_NE(paradeOf(fighters), nullptr);
        // Copied now, because the command holding it may be gone after the update, and the slot's
        // count is still wanted then.
        const SlotID slot = paradeOf(fighters)->m_slotID;
        ParadeFormation* formation = carrier->getParadeFormation();
        ASSERT_NE(formation, nullptr);
        ASSERT_EQ(formation->reservationCount(slot), 1);
        Squadron* carriers = carrier->getSquadron();
        carriers->m_allowPassiveActionsEvenIfTurnedOff = c.passiveEvenIfOff;
        if (c.command == LCOMMAND_Hyperspace)
            carriers->addCommand(new Jump(carriers, c.state));
        else if (c.command == LCOMMAND_HyperspaceViaGate) {
            // The gate handle is left empty; the case depends only on the command's type and the
            // state set on the next line.
            auto* gate = new HyperSpaceViaGateCommand(carriers, EntID(), Command::CO_Order);
            gate->m_State = c.state;
            carriers->addCommand(gate);
        } else if (c.command >= 0)
            carriers->addCommand(new Command(c.command, carriers, Command::CO_Order));
        if (c.dies)
            carrier->makeDead(Ent::RD_Scuttle, 0);
        // Only the fighters are updated. The carrier's command never runs, so it still has the
        // state the case gave it when the parade looks.
        fighters->updateCommand(kTick);
        EXPECT_EQ(paradeOf(fighters) == nullptr, c.ends);
        if (c.ends) {
            EXPECT_EQ(TypeOf(fighters->getActiveCommand()), LCOMMAND_Idle);
            // The formation was obtained from the carrier, so its count is read only while the
            // carrier is alive.
            if (!c.dies) {
                EXPECT_EQ(formation->reservationCount(slot), 0) << "the slot is given back";
            }
        }
    }
}

TEST_F(LegacyParade, OnAStationStepTheSquadronFacesTheCarriersTravelOnlyOverASpeedOf50)
{
    struct Case {
        const char* what;
        vector3 velocity;
        bool faces;
    };
    // The limit is exclusive and applies to level speed. Climbing at (30, 400, 30) is fast
    // overall, but its level part is sqrt(30² + 30²), about 42.4, so the squadron does not turn.
    // At (0, 10, -51) the level part is 51 and it does.
    const Case cases[] = {
        {"at rest", vector3(0.0f, 0.0f, 0.0f), false},
        {"at 50 exactly", vector3(0.0f, 0.0f, 50.0f), false},
        {"at 60 along x", vector3(60.0f, 0.0f, 0.0f), true},
        {"climbing fast, slow on the level", vector3(30.0f, 400.0f, 30.0f), false},
        {"at 51 along -z", vector3(0.0f, 10.0f, -51.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ship* carrier = makeCarrier();
        ASSERT_NE(carrier, nullptr);
        Squadron* fighters = parading(carrier);
        ASSERT_NE(paradeOf(fighters), nullptr);
        carrier->setVelocity(c.velocity);
        // The velocity is set first and the frame second, so that the one update below is a
        // station step that sees the new velocity. On another frame the goal would still be that
        // of the first flight.
        stationFrame(fighters);
        fighters->updateCommand(kTick);
        const DynamicPoint& point = goal(fighters);
        // Without facing, the goal has the identity orientation, not the slot's heading along +x
        // that the first flight used. The slow cases therefore also prove that the station was
        // given anew.
        matrix3 want = matrix3::ident;
        if (c.faces)
            physCreateCoordSysFromHeading(want, vector3(c.velocity.x, 0.0f, c.velocity.z));
        for (int row = 0; row < 3; ++row)
            ExpectNear(point.m_orientation.GetRow(row), want.GetRow(row), "a row of the goal");
        ExpectNear(point.m_velocity, c.velocity, "the carrier's own velocity, not flattened");
        EXPECT_EQ(point.m_EntID, carrier->getEntID());
        ExpectNear(point.m_Offset, vector3(100.0f, 0.0f, 300.0f), "still the slot");
    }
}

TEST_F(LegacyParade, ArrivingByHyperspaceTheSquadronIsPlacedInItsSlotAndComesOutBeforeParadingNormally)
{
    Ship* carrier = makeCarrier(vector3(0.0f, 0.0f, 2000.0f));
    ASSERT_NE(carrier, nullptr);
    Squadron* fighters = make("Fighter", 0, vector3(-500.0f, 0.0f, 0.0f));
    ASSERT_NE(fighters, nullptr);
    // The order alone places the squadron: everything up to the loop is checked before any update
    // has run.
    fighters->orderParadeCommand(carrier->getEntID(), 0, Command::CO_Internal, ParadeCommand::PM_HyperspaceIn);
    ParadeCommand* parade = paradeOf(fighters);
    ASSERT_NE(parade, nullptr);
    // Placed at once, registered, leaving hyperspace.
    EXPECT_EQ(parade->m_paradeState, ParadeCommand::PS_InParade);
    // Unlike after a normal parade's first update, the first flight is still to come, although the
    // squadron is already registered in its slot.
    EXPECT_TRUE(parade->m_initial);
    EXPECT_EQ(parade->m_paradeMode, ParadeCommand::PM_HyperspaceIn);
    // Progress runs from 0, still in hyperspace, to 1, fully out.
    EXPECT_EQ(fighters->getHyperspaceProgress(), 0.0f);
    ExpectNear(fighters->getFormations().front()->getPosition(), vector3(100.0f, 0.0f, 2300.0f), "in the slot");
    ExpectNear(fighters->getFormations().front()->getCoordSys().GetRow(2), vector3(1.0f, 0.0f, 0.0f),
               "facing the slot's heading");
    float last = 0.0f;
    int steps = 0;
    // The bound of 1000 steps turns a parade that never changes mode into a failed expectation
    // instead of an endless loop.
    while (parade->m_paradeMode == ParadeCommand::PM_HyperspaceIn && steps < 1000) {
        fighters->updateCommand(kTick);
        // Checked straight after each update and before `parade` is read again: if the command had
        // ended, the pointer could no longer be relied on, and the assertion leaves the test.
        ASSERT_EQ(paradeOf(fighters), parade) << "still parading";
        EXPECT_GE(fighters->getHyperspaceProgress(), last);
        last = fighters->getHyperspaceProgress();
        ++steps;
    }
    EXPECT_EQ(parade->m_paradeMode, ParadeCommand::PM_Normal);
    EXPECT_EQ(fighters->getHyperspaceProgress(), 1.0f) << "mode 0 only once out";
    // More than one step shows that coming out is gradual and not finished by the first update.
    EXPECT_GT(steps, 1);
}

TEST_F(LegacyParade, AShipThatCannotMoveFreelyFliesToItsSlotOnceAndIsDone)
{
    struct Case {
        const char* what;
        BaseCommandStaticInfo* move;
    };
    const Case cases[] = {
        {"a restricted move", new MoveCommandStaticInfo(true)},
        {"no move at all", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaced before the fighters are made, so that they are created with this case's move
        // data.
        m_fighter->setCommandData(LCOMMAND_Move, c.move);
        Ship* carrier = makeCarrier(vector3(0.0f, 0.0f, 1000.0f));
        ASSERT_NE(carrier, nullptr);
        Squadron* fighters = parading(carrier);
        EXPECT_EQ(TypeOf(fighters->getActiveCommand()), LCOMMAND_Idle) << "the single flight ends the parade";
        // The goal outlives the parade. It is a fixed world point, not one following the carrier,
        // with the slot worked out once: z = 1000 + 300 = 1300.
        const DynamicPoint& point = goal(fighters);
        EXPECT_EQ(point.m_Type, DynamicPoint::Fixed);
        ExpectNear(point.m_Position, vector3(100.0f, 0.0f, 1300.0f), "where the slot was");
        ExpectNear(point.m_orientation.GetRow(2), vector3(1.0f, 0.0f, 0.0f), "the slot heading in world axes");
    }
}

TEST_F(LegacyParade, ACarrierWithoutAParadeFormationIsReportedOnceAndTheParadeEnds)
{
    // Must come before the carrier is made, which would otherwise get the formation from SetUp.
    m_carrier->paradeData.clear();
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->getParadeFormation(), nullptr);
    SimKit::Diagnostics reports;
    QvTest::FatalReportsExpected expected;
    Squadron* fighters = make("Fighter", 0, vector3::zero);
    ASSERT_NE(fighters, nullptr);
    fighters->orderParadeCommand(carrier->getEntID(), 0, Command::CO_Internal, ParadeCommand::PM_Normal);
    // Several updates are needed to tell one report from one per step; the first ends the parade,
    // so the other four have nothing left to report.
    for (int i = 0; i < 5; ++i)
        fighters->updateCommand(kTick);
    EXPECT_EQ(reports.fatalCount(), 1u) << "reported once, not on every step";
    // The report shows the type name in capitals, though it was defined as "Carrier".
    EXPECT_TRUE(reports.contains("Ship CARRIER has no parade formation! Make sure it has one."));
    EXPECT_EQ(TypeOf(fighters->getActiveCommand()), LCOMMAND_Idle);
}
// A parade in a state it cannot be in ends instead of reporting every step: the squadron falls
// back to idle.
TEST_F(LegacyParade, AParadeInAStateItCannotBeInIsReportedOnceAndEnds)
{
    const struct {
        const char* what;
        bool rally;
        const char* report;
    } cases[] = {
        {"parade", false, "Parade Command is in an unknown state!"},
        {"rally parade", true, "Rally Parade Command is in an unknown state!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ship* carrier = makeCarrier();
        ASSERT_NE(carrier, nullptr);
        Squadron* fighters = make("Fighter", 0, vector3::zero);
        ASSERT_NE(fighters, nullptr);
        // Created inside the loop, so the count starts afresh and each case must give exactly one
        // report of its own.
        SimKit::Diagnostics reports;
        QvTest::FatalReportsExpected expected;
        if (c.rally) {
            auto* rally = new RallyParadeCommand(fighters, carrier->getEntID(), Command::CO_Internal);
            // The bad state is written before the command is added, so no update sees the command
            // in a valid state.
            rally->m_paradeState = 7;
            fighters->addCommand(rally);
        } else {
            auto* parade = new ParadeCommand(fighters, carrier->getEntID(), ParadeCommand::PM_Normal,
                                             Command::CO_Internal);
            parade->m_paradeState = 7;
            fighters->addCommand(parade);
        }
        for (int i = 0; i < 5; ++i)
            fighters->updateCommand(kTick);
        EXPECT_EQ(reports.fatalCount(), 1u) << "reported once, not on every step";
        EXPECT_TRUE(reports.contains(c.report));
        EXPECT_EQ(TypeOf(fighters->getActiveCommand()), LCOMMAND_Idle);
    }
}

TEST_F(LegacyParade, AReleasedSlotGoesToTheNextSquadronOfTheSameType)
{
    Ship* carrier = makeCarrier();
    ASSERT_NE(carrier, nullptr);
    Squadron* first = parading(carrier);
    // The first squadron is still parading, so the second is given slot 1, at z = 300 + 50 = 350.
    Squadron* second = parading(carrier);
    ASSERT_NE(paradeOf(first), nullptr);
    ASSERT_NE(paradeOf(second), nullptr);
    EXPECT_EQ(paradeOf(first)->m_slotID.m_slotNr, 0);
    EXPECT_EQ(paradeOf(second)->m_slotID.m_slotNr, 1);
    ExpectNear(paradeOf(second)->m_offset, vector3(100.0f, 0.0f, 350.0f), "one spacing along the growth");
    // Replacing the parade with an idle order has to free the slot at once: no update runs before
    // the third squadron registers. With slot 1 still taken, the third gets 0 rather than 2.
    first->orderIdleCommand(0, Command::CO_Internal);
    ASSERT_EQ(paradeOf(first), nullptr);
    Squadron* third = parading(carrier);
    ASSERT_NE(paradeOf(third), nullptr);
    EXPECT_EQ(paradeOf(third)->m_slotID.m_slotNr, 0) << "the freed slot";
}

// Distances from the fighter at the origin are 50 for the carrier without a formation, 100 for the
// enemy, 800 for `near` and 3000 for `far`. The two closest are the ones to be refused, so
// choosing by distance alone would fail.
TEST_F(LegacyParade, TheNearestOwnShipWithAParadeFormationIsChosenToParadeWith)
{
    Ship* near = makeCarrier(vector3(0.0f, 0.0f, 800.0f));
    Ship* far = makeCarrier(vector3(0.0f, 0.0f, 3000.0f));
    Squadron* enemies = make("Carrier", 1, vector3(0.0f, 0.0f, 100.0f), 1);
    // Cleared only after the first three carriers exist, so they keep their formations and just
    // the next one goes without.
    m_carrier->paradeData.clear();
    Ship* bare = makeCarrier(vector3(0.0f, 0.0f, 50.0f));
    ASSERT_TRUE(near && far && enemies && bare);
    Squadron* fighters = make("Fighter", 0, vector3::zero, 1);
    ASSERT_NE(fighters, nullptr);
    Ship* fighter = fighters->getFirstShip();
    EXPECT_EQ(ParadeCommand::getClosestShipToParadeWith(fighter), near)
        << "not the enemy's, nor one without a parade formation";
    near->makeDead(Ent::RD_Scuttle, 0);
    EXPECT_EQ(ParadeCommand::getClosestShipToParadeWith(fighter), far) << "the dead one is passed over";
}

TEST_F(LegacyParade, ARallyParadeFliesOnceToItsSlotInTheRallyFrameAndNeverEnds)
{
    struct Case {
        const char* what;
        vector3 rally;
        vector3 target;  // the rally point plus the slot (100, 0, 300) in the rally frame
        vector3 facing;
    };
    // For the rally point at (1000, 0, 0) the frame's forward axis is +x, up is +y and the side
    // axis is (0, 0, -1). The slot (100, 0, 300) becomes 100 sideways and 300 forward, or (300, 0,
    // -100), which added to the rally point gives (1300, 0, -100). The slot's heading, along the
    // side axis, becomes (0, 0, -1).
    const Case cases[] = {
        // Rally headings point from the carrier to the rally point, on the level.
        {"ahead", vector3(0.0f, 0.0f, 1000.0f), vector3(100.0f, 0.0f, 1300.0f), vector3(1.0f, 0.0f, 0.0f)},
        {"to +x", vector3(1000.0f, 0.0f, 0.0f), vector3(1300.0f, 0.0f, -100.0f), vector3(0.0f, 0.0f, -1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ship* carrier = makeCarrier();
        ASSERT_NE(carrier, nullptr);
        ShipHold* hold = carrier->getShipHold();
        ASSERT_NE(hold, nullptr);
        // Set before the order and the first update, since the single flight takes its target from
        // the rally point as it is then.
        hold->setRallyPoint(c.rally);
        Squadron* fighters = make("Fighter", 0, vector3(-500.0f, 0.0f, 0.0f));
        ASSERT_NE(fighters, nullptr);
        fighters->orderRallyParadeCommand(carrier->getEntID(), 0, Command::CO_Internal);
        fighters->updateCommand(kTick);
        auto* rally = dynamic_cast<RallyParadeCommand*>(fighters->getActiveCommand());
        ASSERT_NE(rally, nullptr);
        EXPECT_EQ(TypeOf(rally), LCOMMAND_Parade);
        EXPECT_EQ(NameOf(rally), "COMMAND_RallyParade");
        ASSERT_NE(carrier->getRallyPointParadeFormation(), nullptr);
        // Rally slots are counted in a formation of their own, obtained separately from the one
        // used for parades round the carrier.
        EXPECT_EQ(carrier->getRallyPointParadeFormation()->reservationCount(rally->m_slotID), 1);
        const DynamicPoint& point = goal(fighters);
        EXPECT_EQ(point.m_Type, DynamicPoint::Fixed);
        ExpectNear(point.m_Position, c.target, "the slot at the rally point");
        ExpectNear(point.m_orientation.GetRow(2), c.facing, "the slot heading in the rally frame");
        ExpectNear(point.m_orientation.GetRow(1), vector3(0.0f, 1.0f, 0.0f), "level");
        // It holds its place: a moved rally point or carrier changes nothing, and it goes on.
        hold->setRallyPoint(vector3(-4000.0f, 0.0f, 0.0f));
        // Carrier and rally point both move, so a target worked out again from either would differ
        // from the first one.
        carrier->setPosition(vector3(0.0f, 500.0f, 0.0f));
        for (int i = 0; i < 20; ++i)
            fighters->updateCommand(kTick);
        EXPECT_EQ(fighters->getActiveCommand(), rally);
        ExpectNear(goal(fighters).m_Position, c.target, "flown once");
        // Called directly while the command stays active, so the return of the slot is checked
        // apart from the ending of the parade. The slot is then named outright, as type 0 and
        // number 0, without relying on what the clean-up leaves in the command.
        rally->cleanUpCommand();
        EXPECT_EQ(carrier->getRallyPointParadeFormation()->reservationCount(SlotID(0, 0)), 0) << "given back";
        // Without its carrier it ends.
        carrier->makeDead(Ent::RD_Scuttle, 0);
        // A rally parade has no end of its own, but the first update after the carrier's death
        // drops the squadron back to idle.
        fighters->updateCommand(kTick);
        EXPECT_EQ(TypeOf(fighters->getActiveCommand()), LCOMMAND_Idle);
    }
}

TEST(LegacyParadeRecords, EachParadeRecordLoadsWhatItSavedAndSavesTheSameBytesAgain)
{
    SimKit::Diagnostics quiet;
    {
        LegacySaveRoundTrip trip;
        // The record needs no squadron or carrier. The mode given here differs from the one set
        // below, so a loaded PM_HyperspaceIn must come from the saved data.
        auto* parade = trip.keep(new ParadeCommand(nullptr, EntID(), ParadeCommand::PM_Normal, Command::CO_Script));
        parade->m_paradeState = ParadeCommand::PS_InParade;
        parade->m_initial = true;
        parade->m_offset = vector3(1.0f, 2.0f, 3.0f);
        parade->m_heading = vector3(0.0f, 0.0f, -1.0f);
        parade->m_slotID = SlotID(2, 5);
        parade->m_paradeMode = ParadeCommand::PM_HyperspaceIn;
        parade->m_paradePoint.UseVector(vector3(7.0f, 8.0f, 9.0f));
        // Comparing bytes alone would miss a field left out of both saves, so the loaded copy's
        // fields are read as well.
        LegacySaveRoundTrip::expectResavedTheSame<ParadeCommand>(trip, [](ParadeCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_Parade);
            EXPECT_EQ(back.getCommandOrigin(), Command::CO_Script);
            EXPECT_EQ(back.m_paradeState, ParadeCommand::PS_InParade);
            EXPECT_TRUE(back.m_initial);
            EXPECT_EQ(back.m_offset.z, 3.0f);
            EXPECT_EQ(back.m_heading.z, -1.0f);
            EXPECT_EQ(back.m_slotID, SlotID(2, 5));
            EXPECT_EQ(back.m_paradeMode, ParadeCommand::PM_HyperspaceIn);
            EXPECT_EQ(back.m_paradePoint.m_Position.y, 8.0f);
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* rally = trip.keep(new RallyParadeCommand(nullptr, EntID(), Command::CO_Internal));
        // A different state from the parade record above, so both named states go through a save
        // and load.
        rally->m_paradeState = ParadeCommand::PS_Registering;
        rally->m_offset = vector3(-5.0f, 0.0f, 0.0f);
        rally->m_slotID = SlotID(0, 1);
        LegacySaveRoundTrip::expectResavedTheSame<RallyParadeCommand>(trip, [](RallyParadeCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_Parade);
            EXPECT_EQ(back.m_paradeState, ParadeCommand::PS_Registering);
            EXPECT_EQ(back.m_offset.x, -5.0f);
            EXPECT_EQ(back.m_slotID, SlotID(0, 1));
        });
    }
}

// A carrier's parade slots go with the whole game: the owner's handle, the counts of each slot type
// and the names' indices come back, and the loaded formation saves the bytes it came from.
TEST(LegacyParadeRecords, AParadeFormationLoadsItsOwnerAndSlotsAndSavesTheSameBytesAgain)
{
    SimKit::Diagnostics quiet;
    LegacySaveRoundTrip trip;
    // The cast gives the null argument the type Ship*, which settles the constructor to be called.
    auto* parade = trip.keep(new ParadeFormation(static_cast<Ship*>(nullptr)));
    // A handle to an object the load does not hold: its id comes back all the same.
    ASSERT_TRUE(parade->m_owner.SetLoadID(57));
    // Each type holds one count per slot: {1, 0, 2} means one reservation in slot 0, none in slot
    // 1 and two in slot 2. The names map to positions in this list, so each index must stay below
    // its size.
    parade->m_paradeTypes.resize(2);
    parade->m_paradeTypes[0].m_paradeSlotStati = {1, 0, 2};
    // A negative count checks that the sign survives the save and load.
    parade->m_paradeTypes[1].m_paradeSlotStati = {-1};
    parade->m_typeToIndex["LANCER"] = 0;
    parade->m_typeToIndex["MISC"] = 1;
    LegacySaveRoundTrip::expectResavedTheSame<ParadeFormation>(trip, [](ParadeFormation& back) {
        EXPECT_EQ(back.m_owner.getID(), 57u);
        ASSERT_EQ(back.m_paradeTypes.size(), 2u);
        EXPECT_EQ(back.m_paradeTypes[0].m_paradeSlotStati, (std::vector<int32_t>{1, 0, 2}));
        EXPECT_EQ(back.m_paradeTypes[1].m_paradeSlotStati, (std::vector<int32_t>{-1}));
        // The size is checked before the lookups because operator[] on a standard map adds a
        // missing name with index 0, which is the very value expected for LANCER.
        EXPECT_EQ(back.m_typeToIndex.size(), 2u);
        EXPECT_EQ(back.m_typeToIndex["LANCER"], 0u);
        EXPECT_EQ(back.m_typeToIndex["MISC"], 1u);
        // Ties the raw counts to the public query: type 0, slot 2 holds the 2 set above.
        EXPECT_EQ(back.reservationCount(SlotID(0, 2)), 2);
    });
    // The streamed message is evaluated only if the expectation fails, that is when there is at
    // least one line, so front() is not called on an empty list.
    EXPECT_TRUE(quiet.lines().empty()) << quiet.lines().front();
}

}  // namespace
}  // namespace legacy_parade
