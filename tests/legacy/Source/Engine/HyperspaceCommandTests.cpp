// The legacy jump, gate jump, de-spawn, retire and lay-mines commands over fighters of types the
// tests define: the jump's price in fixed point (truncated, saturating), its states with and
// without effects and short of funds, a state it cannot be in, one step of each jump and de-spawn
// state in a table; the gate pair's registration (a script's squadron free, short funds refused),
// the exit beyond the partner gate along the way in, a gate lost in transit; a de-spawn brought
// back at the nearest free place; retiring with no carrier; a minelayer with no points, a lost
// mine's point laid again, the default drop time; each record saved, loaded and saved again; and
// the kit's digest seeing a jump's order, state and transit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_hyperspace_commands {
namespace {

// Seconds handed to each step a test drives itself through updateCommand or update. Such steps
// move one command only, while m_world.tick() moves the whole world.
constexpr float kTick = 0.1f;

// The squadron events the bus carried: kind, code (hyperspace status) or command type, squadron.
struct EventLog : GameEventSys::Listener {
    // One event as the tests ask for it. What value means depends on kind: a status code for one,
    // a command type for the other.
    struct Entry {
        int32_t kind;
        int32_t value;
        Squadron* squadron;
    };
    // m_kind decides the static_cast, so a new branch must cast to the event type that belongs to
    // its kind. Kinds without a branch are left out of the log.
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind == GameEventKind::HyperspaceStatus) {
            const auto& status = static_cast<const GameEvent_HyperspaceStatus&>(event);
            entries.push_back({event.m_kind, status.m_status, status.m_squadron});
        } else if (event.m_kind == GameEventKind::CommandCouldNotBeIssued) {
            const auto& refused = static_cast<const GameEvent_CommandCouldNotBeIssued&>(event);
            entries.push_back({event.m_kind, refused.m_commandType, refused.m_squadron});
        }
    }
    // Kind and value must both match, so status code 6 is not mixed up with a refused command
    // whose type is 6. The log is not emptied during a test; a test that loops over cases takes
    // the count beforehand and compares the difference.
    int count(int32_t kind, int32_t value) const
    {
        int n = 0;
        for (const Entry& entry : entries)
            n += entry.kind == kind && entry.value == value ? 1 : 0;
        return n;
    }
    std::vector<Entry> entries;
};

// Four players (0 and 1 allied); jumpers of one or three ships with a jump record (cost factor 1,
// least cost 10, greatest 1000, transit 1 s, recovery 2 s) and a gate record; gate ships whose
// gate radius is 200 and exit distance 500.
class LegacyJumps : public ::testing::Test {
protected:
    // Defines three types from the same body, then gives each its abilities and command records in
    // code. That has to be finished before a test makes a squadron, since the commands read their
    // prices, times and distances from these records.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        const char* const body = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 100\n"
                                 "s.rotationMaxSpeed = 4\ns.maxhealth = 400\n";
        m_definitions.ship("Jumper", body);
        m_definitions.ship("Gate", body);
        m_definitions.ship("Layer", body);
        // The cast gives null for a missing type or one that is no ship type, and the assertions
        // below stop the test before anything is written through it.
        m_jumper = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Jumper", false));
        auto* gate = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Gate", false));
        m_layer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Layer", false));
        ASSERT_NE(m_jumper, nullptr);
        ASSERT_NE(gate, nullptr);
        ASSERT_NE(m_layer, nullptr);
        // One ship to a squadron keeps the sums simple: a fare or a traveller list then grows by a
        // single ship.
        m_jumper->SquadronSize = 1;
        for (int32_t ability : {AB_Move, AB_Hyperspace, AB_HyperspaceViaGate, AB_Retire})
            m_jumper->abilities[ability] = true;
        m_jumper->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        // With these bounds a jump costs between 10 and 1000 units, so a very short one is raised
        // to 10 and a very long one held at 1000.
        auto* jump = new HyperSpaceCommandStaticInfo();
        jump->m_costFactor = 1.0f;
        jump->m_minCost = 10.0f;
        jump->m_maxCost = 1000.0f;
        jump->m_transitTime = 1.0f;
        jump->m_recoveryTime = 2.0f;
        m_jumper->setCommandData(LCOMMAND_Hyperspace, jump);
        // The trip through a gate has its own record, apart from the plain jump's. Tests change or
        // remove one and leave the other in place.
        auto* fare = new HyperSpaceViaGateCommandStaticInfo();
        fare->m_transitTime = 1.0f;
        fare->m_value = 1.0f;
        m_jumper->setCommandData(LCOMMAND_HyperspaceViaGate, fare);
        m_jumper->setCommandData(LCOMMAND_Retire, new RetireCommandStaticInfo());
        gate->SquadronSize = 1;
        gate->abilities[AB_FormHyperspaceGate] = true;
        auto* gateData = new FormHyperspaceGateCommandStaticInfo();
        gateData->m_approachDistance = 200.0f;
        gateData->m_exitDistance = 500.0f;
        // With this factor and the jumper's m_value of 1, the fare of a one-ship squadron comes to
        // 7 units, 7168 in raw fixed point.
        gateData->m_fareFactor = 7;
        gate->setCommandData(LCOMMAND_FormHyperspaceGate, gateData);
        // The pointer is kept so that a test can change the set-up cost after the type has taken
        // the record.
        m_gateData = gateData;
        m_layer->SquadronSize = 1;
        m_layer->abilities[AB_Move] = true;
        m_layer->abilities[AB_Mine] = true;
        m_layer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        // The bus must exist before the log can register with it, which is why Instance() is used
        // only after this assertion.
        ASSERT_TRUE(GameEventSys::Initialize());
        GameEventSys::Instance()->RegisterClient(&m_log);
    }
    // Runs the set-up backwards: the log leaves the bus while the bus still exists, and the
    // factory goes last. The world is a member, so it outlives all of this.
    void TearDown() override
    {
        GameEventSys::Instance()->UnregisterClient(&m_log);
        GameEventSys::Shutdown();
        EntFactory::shutdown();
    }

    // Gives a squadron of the named type standing at a place, or null when the factory makes none
    // or it has no formation. Callers must check the result before use.
    Squadron* make(const char* type, int32_t owner, const vector3& at)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(type, type, owner, 1);
        if (squadron == nullptr || squadron->getFormations().empty())
            return nullptr;
        // The formation is moved first, because the ships then take their initial positions in it.
        // The other way round they would be set out around the old place.
        squadron->getFormations().front()->setPosition(at);
        squadron->getFormations().front()->setShipsToInitialPositions();
        squadron->rouse();
        return squadron;
    }
    // Takes raw fixed point with ten fraction bits, so 1024 is one unit and the 1 << 30 used by
    // several tests is 1048576 units, far above the dearest jump.
    static void fund(int32_t player, int32_t raw)
    {
        universe->getPlayer(player)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(raw));
    }
    // Reads the raw number back, so that tests can compare funds exactly and see a difference of a
    // single 1024th.
    static int32_t funds(int32_t player) { return universe->getPlayer(player)->getNumResourceUnitsFixedPoint().Raw(); }
    // The place of the first formation, not of a ship. The squadron must have a formation, which
    // make() has checked.
    static vector3 at(const Squadron* squadron) { return squadron->getFormations().front()->getPosition(); }
    // Ticks the world until `done` or `limit` ticks: the ticks taken.
    template <class Done>
    int run(int limit, Done done)
    {
        // The condition is asked before each tick, so one that already holds costs no tick. A
        // result equal to limit counts as a timeout in the callers' ASSERT_LT, even if the last
        // tick fulfilled the condition.
        int steps = 0;
        while (!done() && steps < limit) {
            m_world.tick();
            ++steps;
        }
        return steps;
    }
    // Gives -1 for a squadron without a command, so a comparison with a command type needs no null
    // check of its own.
    static int32_t typeOf(const Squadron* squadron)
    {
        return squadron->getActiveCommand() != nullptr ? squadron->getActiveCommand()->getCommandType() : -1;
    }
    // Two gate squadrons of player `owner` at a and b forming a gate together.
    void gatePair(int32_t owner, const vector3& a, const vector3& b)
    {
        // The squadrons go into members because the tests look up the gates' commands and ships
        // through them later.
        m_entry = make("Gate", owner, a);
        m_exit = make("Gate", owner, b);
        ASSERT_NE(m_entry, nullptr);
        ASSERT_NE(m_exit, nullptr);
        // Each command gets the partner first and its own squadron second. Both must be in place
        // before either steps, since a pair forms only when each names the other.
        m_entry->setActiveCommand(new FormHyperspaceGateCommand(m_exit, m_entry, Command::CO_Order));
        m_exit->setActiveCommand(new FormHyperspaceGateCommand(m_entry, m_exit, Command::CO_Order));
    }

    // Declared first, so it is built before the definitions and the log and destroyed after them.
    // The four is the number of players.
    SimKit::World m_world{4};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    EventLog m_log;
    ShipStatic* m_jumper = nullptr;
    ShipStatic* m_layer = nullptr;
    Squadron* m_entry = nullptr;
    Squadron* m_exit = nullptr;
    FormHyperspaceGateCommandStaticInfo* m_gateData = nullptr;
};

// The price of setting a gate up is the gate type's whole units in fixed point; a squadron whose
// lead type forms no gate, or none at all, sets up nothing and pays nothing.
TEST_F(LegacyJumps, AGatesSetUpCostIsItsTypesUnitsTimes1024)
{
    // Three whole units make 3 * 1024 = 3072 in raw fixed point, the number the first expectation
    // asks for.
    m_gateData->m_setUpCost = 3;
    Squadron* gate = make("Gate", 0, vector3(0, 0, 0));
    Squadron* jumper = make("Jumper", 0, vector3(100, 0, 0));
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(jumper, nullptr);
    EXPECT_EQ(FormHyperspaceGateCommand::costOfSettingUpGate(gate), 3 * 1024);
    EXPECT_EQ(FormHyperspaceGateCommand::costOfSettingUpGate(jumper), 0) << "no gate record";
    EXPECT_EQ(FormHyperspaceGateCommand::costOfSettingUpGate(nullptr), 0);
    m_gateData->m_setUpCost = 0;
}

TEST(LegacyJumpPrice, ACostIsTakenTimes1024TruncatedAndSaturates)
{
    // Not-a-number fails every comparison, so a plain range check would let it through to the
    // integer conversion. The table wants the greatest price for it instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float cost;
        int32_t raw;
    };
    // Worked through: 1.0009 * 1024 is about 1024.92 and gives 1024; 0.0009 * 1024 is about 0.92
    // and gives 0; 3.0e6 * 1024 is about 3.07e9, more than 32 bits hold, and gives INT32_MAX. The
    // negative case gives -1024, where rounding down would give -1025.
    const Case cases[] = {
        {"nothing", 0.0f, 0},
        {"whole units", 12.0f, 12288},
        {"a fraction truncated", 1.0009f, 1024},
        {"under a unit's 1024th", 0.0009f, 0},
        {"too large for the integers", 3.0e6f, INT32_MAX},
        {"not a number", nan, INT32_MAX},
        {"infinite", inf, INT32_MAX},
        {"far below", -inf, INT32_MIN},
        {"negative truncated towards zero", -1.0009f, -1024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HyperSpaceCommand::fixedCost(c.cost), c.raw) << c.what;
}

TEST_F(LegacyJumps, TheShipsPriceIsTheDistanceTimesTheTuningHeldBetweenTheTypesBounds)
{
    Squadron* squadron = make("Jumper", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    const Ship* ship = squadron->getFirstShip();
    // The tuning may not be up in this program, and 0.1 is then the price per metre that the test
    // reckons with.
    const float perMetre = ITweak::i() != nullptr ? ITweak::i()->HyperSpace.costPerMetre : 0.1f;
    struct Case {
        float distance;
        float cost;
    };
    // At 0.1 a metre: no distance would cost 0 and is raised to 10; 500 / 0.1 = 5000 metres cost
    // 500, inside the bounds; 1.0e9 metres would cost 1.0e8 and are held at 1000. Dividing by
    // perMetre keeps the middle row at 500 under another tuning.
    const Case cases[] = {
        {0.0f, 10.0f},
        {500.0f / perMetre, 500.0f},
        {1.0e9f, 1000.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ship->getHyperspaceCost(c.distance), c.cost, 1e-2f) << c.distance;
    // The ship already exists when the record is taken away, so this also shows that the price is
    // looked up on the type at each call.
    m_jumper->setCommandData(LCOMMAND_Hyperspace, nullptr);
    EXPECT_EQ(ship->getHyperspaceCost(1000.0f), 0.0f) << "no jump record, no price";
}

TEST_F(LegacyJumps, ShortFundsPublishCode6AndWaitThenTheJumpPaysAndStarts)
{
    Squadron* squadron = make("Jumper", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    const vector3 to(0.0f, 0.0f, 3000.0f);
    squadron->orderHyperspaceCommand(to, vector3(1, 0, 0), vector3(0, 1, 0), 0, Command::CO_Order);
    auto* jump = dynamic_cast<HyperSpaceCommand*>(squadron->getActiveCommand());
    ASSERT_NE(jump, nullptr);
    // Asks for the price the way the jump is expected to, from the same ships, start and end, so
    // the test holds whatever the tuning says.
    const int32_t price = HyperSpaceCommand::fixedCost(
        HyperspaceManager::costOfHyperspacingShips(squadron->getShipSelection(), vector3::zero, to));
    // Needed for the next step: with a price of zero, price - 1 would be negative and the shortage
    // would mean nothing.
    ASSERT_GT(price, 0);
    fund(0, price - 1);
    // The command is stepped directly, so three steps are exactly three attempts to pay and must
    // give three events.
    for (int i = 0; i < 3; ++i)
        squadron->updateCommand(kTick);
    EXPECT_EQ(m_log.count(GameEventKind::HyperspaceStatus, 6), 3) << "every step while short";
    EXPECT_EQ(jump->m_State, 0);
    EXPECT_EQ(squadron->getActiveCommand(), jump) << "the jump waits";
    fund(0, price);
    // One raw unit more is enough. The ship is at rest, so this single step pays and carries the
    // jump from state 0 to state 2; state 1 cannot be seen from outside.
    squadron->updateCommand(kTick);
    // The whole price is gone and nothing beyond it, and the earlier failed attempts took nothing.
    EXPECT_EQ(funds(0), 0);
    EXPECT_EQ(jump->m_State, 2);
    EXPECT_EQ(m_log.count(GameEventKind::HyperspaceStatus, 0), 1);
}

TEST_F(LegacyJumps, WithoutEffectsTheJumpEndsOnTheStepAfterItComesOutFacingAsAsked)
{
    Squadron* squadron = make("Jumper", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    fund(0, 1 << 30);
    const vector3 to(2000.0f, 0.0f, 0.0f);
    // Built by hand instead of ordered, so that the effects can be switched off before the jump
    // takes its first step.
    auto* jump = new HyperSpaceCommand(squadron, to, vector3(1, 0, 0), vector3(0, 1, 0), Command::CO_Order);
    jump->m_bUseEffects = false;
    ASSERT_TRUE(squadron->addCommand(jump));
    // The command's type is asked first. Once another command has taken over, the short circuit
    // keeps the jump's pointer from being read.
    const int steps = run(400, [&] { return typeOf(squadron) != LCOMMAND_Hyperspace || jump->m_State >= 5; });
    ASSERT_LT(steps, 400);
    // Tells the two ways out of the loop apart: the jump must have reached state 5 while still
    // active, not have ended early.
    ASSERT_EQ(typeOf(squadron), LCOMMAND_Hyperspace);
    EXPECT_EQ(jump->m_State, 5);
    EXPECT_LT((at(squadron) - to).length(), 1e-3f);
    // Row 2 of the coordinate system is the forward direction. The jump was asked to face (1, 0,
    // 0), so its x must be close to 1.
    EXPECT_NEAR(squadron->getFormations().front()->getCoordSys().GetRow(2).x, 1.0f, 1e-4f);
    squadron->updateCommand(kTick);
    EXPECT_NE(typeOf(squadron), LCOMMAND_Hyperspace) << "no recovery: ended on the step after it came out";
}

TEST_F(LegacyJumps, TheKitDigestSeesAJumpFromItsOrderThroughItsTransit)
{
    // The determinism runs compare the kit's digest: a jump that waits, enters or travels leaves
    // every ship where it was for a while, so only the jump's own state tells the runs apart.
    Squadron* squadron = make("Jumper", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    fund(0, 1 << 30);
    // Taken before the order exists. No tick passes until the next comparison, so the command
    // alone can make the difference.
    const uint64_t idle = SimKit::digest(*universe);
    auto* jump = new HyperSpaceCommand(squadron, vector3(2000.0f, 0.0f, 0.0f), vector3(1, 0, 0), vector3(0, 1, 0),
                                       Command::CO_Order);
    ASSERT_TRUE(squadron->addCommand(jump));
    EXPECT_NE(SimKit::digest(*universe), idle) << "the order alone";
    // Stops in transit, where the ships are off the map and the manager holds a travelling group
    // whose fields can be changed.
    ASSERT_LT(run(400, [&] { return jump->m_State == 3; }), 400);
    HyperspaceManager& manager = universe->getHyperspaceManager();
    ASSERT_EQ(manager.getGroups().size(), 1u);
    HyperspaceManager::HyperspaceGroup& group = *manager.getGroups().front();
    Ship* ship = squadron->getLeadShip();
    ASSERT_NE(ship, nullptr);
    // One field to disturb and the way to put it back. The functions capture the test's locals by
    // reference and must not outlive it.
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    // Both values go through one setter, so they are kept here to let a row change one of them and
    // pass the other on unchanged.
    const float progress = squadron->getHyperspaceProgress();
    const bool entering = squadron->isHyperspaceEntering();
    // Each row must touch a single thing, or a field missing from the digest could hide behind
    // another. Each undo must bring the digest back, as the next row starts from the same base.
    const Change changes[] = {
        {"the jump's state", [&] { jump->m_State = 4; }, [&] { jump->m_State = 3; }},
        {"in hyperspace", [&] { ship->setInHyperspace(false); }, [&] { ship->setInHyperspace(true); }},
        {"the effects' progress", [&] { squadron->setHyperspaceProgress(progress + 0.25f, entering); },
         [&] { squadron->setHyperspaceProgress(progress, entering); }},
        {"entering or leaving", [&] { squadron->setHyperspaceProgress(progress, !entering); },
         [&] { squadron->setHyperspaceProgress(progress, entering); }},
        {"the time left", [&] { group.timer += 0.1f; }, [&] { group.timer -= 0.1f; }},
        {"the step", [&] { group.step.x += 1.0f; }, [&] { group.step.x -= 1.0f; }},
        {"off the map", [&] { group.offMap = !group.offMap; }, [&] { group.offMap = !group.offMap; }},
    };
    // The base for all rows, taken in transit with nothing changed and no tick from here on.
    const uint64_t travelling = SimKit::digest(*universe);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // The first comparison shows that the digest covers the field, the one after the undo that
        // nothing else was left changed.
        EXPECT_NE(SimKit::digest(*universe), travelling);
        change.undo();
        EXPECT_EQ(SimKit::digest(*universe), travelling);
    }
}

TEST_F(LegacyJumps, AnUnknownStateIsReportedOnceAndEndsTheJump)
{
    Squadron* squadron = make("Jumper", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    auto* jump = new HyperSpaceCommand(squadron, vector3(10, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), Command::CO_Order);
    ASSERT_TRUE(squadron->addCommand(jump));
    // Written straight into the command, because no course of a jump leads to 9. The next step
    // then meets a state it has no case for.
    jump->m_State = 9;
    // Both objects must be in place before the steps: one collects the reported lines, the other
    // announces that fatal reports are expected here.
    SimKit::Diagnostics reports;
    QvTest::FatalReportsExpected expected;
    // Four steps, so that a report on each of them would give a count of 4 and not 1.
    for (int i = 0; i < 4; ++i)
        squadron->updateCommand(kTick);
    size_t unknown = 0;
    for (const std::string& line : reports.lines())
        unknown += line.find("unknown state (9) in the hyperspace command") != std::string::npos ? 1u : 0u;
    EXPECT_EQ(unknown, 1u) << "reported once, not on every step";
    EXPECT_NE(typeOf(squadron), LCOMMAND_Hyperspace);
}

TEST_F(LegacyJumps, TheGatePairRegistersTravellersFreeForAScriptAndRefusesShortFunds)
{
    gatePair(0, vector3(0, 0, 0), vector3(5000, 0, 0));
    Squadron* paying = make("Jumper", 0, vector3(0, 0, -100));
    // Player 1 is allied with the gates' owner, and the two travellers have different purses, so
    // the rows do not disturb each other's funds.
    Squadron* scripted = make("Jumper", 1, vector3(0, 0, -100));
    ASSERT_NE(paying, nullptr);
    ASSERT_NE(scripted, nullptr);
    auto* gateCommand = static_cast<FormHyperspaceGateCommand*>(m_entry->getActiveCommand());
    auto* exitCommand = static_cast<FormHyperspaceGateCommand*>(m_exit->getActiveCommand());
    const int32_t fare = HyperSpaceViaGateCommand::getCostOfUsingGate(paying, m_exit);
    // Checked first because the table is built on it: 7168 pays exactly, 7167 is one raw unit
    // short.
    ASSERT_EQ(fare, 7 * 1024);
    struct Case {
        const char* what;
        Squadron* traveller;
        Command::CommandOrigin origin;
        int32_t funds;
        bool registered;
        int32_t left;
    };
    // The refused row must keep its 7167, the paying row ends at 0, and the script's squadron is
    // let in with an empty purse.
    const Case cases[] = {
        {"short of the fare", paying, Command::CO_Order, fare - 1, false, fare - 1},
        {"paying the fare", paying, Command::CO_Order, fare, true, 0},
        {"a script's squadron", scripted, Command::CO_Script, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t player = c.traveller->getPlayerOwner()->getPlayerIndex();
        fund(player, c.funds);
        // registerWithGate is given only the squadron, so the origin that makes a script's trip
        // free has to come from the command set here.
        c.traveller->setActiveCommand(new HyperSpaceViaGateCommand(c.traveller, m_entry->getFirstShip()->getEntID(), c.origin));
        // Both the log and the list carry over from row to row, so the expectations below compare
        // against these numbers.
        const int refusals = m_log.count(GameEventKind::HyperspaceStatus, 6);
        const uint32_t listed = gateCommand->m_shipsInHyperSpace.count();
        EXPECT_EQ(gateCommand->registerWithGate(c.traveller), c.registered);
        EXPECT_EQ(funds(player), c.left);
        EXPECT_EQ(m_log.count(GameEventKind::HyperspaceStatus, 6), refusals + (c.registered ? 0 : 1));
        EXPECT_EQ(gateCommand->m_shipsInHyperSpace.count(), listed + (c.registered ? 1u : 0u));
        // Registering at one gate must enter the traveller at the partner too, so the two lists
        // stay equally long after each row, refused or not.
        EXPECT_EQ(exitCommand->m_shipsInHyperSpace.count(), gateCommand->m_shipsInHyperSpace.count());
    }
    exitCommand->m_targetSquadID = 0;
    EXPECT_FALSE(gateCommand->registerWithGate(paying)) << "a partner that does not name the gate back";
}

// Setting a gate pair up, one step of each gate in a table: the first of the pair to step pays the
// set-up cost for both (a script's gate nothing), a gate ship without a move record of its own, or
// with one that switches abilities off, takes no other command, and the gate holds its place
// turned to its partner, shows its activation and tells status 4; short funds or a partner that
// names another gate break the pairing, and the partner then waits as well.
TEST_F(LegacyJumps, TheFirstGateOfAPairToStepPaysForBothAndHoldsItsPlaceFacingThePartner)
{
    // Three units are 3072 raw. The rows with 5 units, 5120 raw, show whether the price was taken
    // once, twice or not at all.
    m_gateData->m_setUpCost = 3;
    auto* gateType = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Gate", false));
    ASSERT_NE(gateType, nullptr);
    // The three situations of the gate type: no move record, one that leaves abilities alone, and
    // one built with true, which switches them off.
    enum Move { kNoMove, kPlainMove, kExclusiveMove };
    struct Case {
        const char* what;
        Command::CommandOrigin origin;
        int32_t funds;
        Move move;
        bool partnerNamesAnother;
        int32_t entryState, exitState;
        int32_t left;
        bool disabled;
    };
    const int32_t cost = 3 * 1024;
    // In the first row the entry gate pays 5120 - 3072 = 2048, and the exit gate's step must leave
    // that untouched; a second payment would not even be covered. With 3071 neither gate forms and
    // the money stays, and a partner naming a third gate costs nothing.
    const Case cases[] = {
        {"paid once for the pair", Command::CO_Order, 5 * 1024, kNoMove, false, 2, 2, 5 * 1024 - cost, true},
        {"exactly the cost", Command::CO_Order, cost, kPlainMove, false, 2, 2, 0, false},
        {"a move record that switches abilities off", Command::CO_Order, cost, kExclusiveMove, false, 2, 2, 0, true},
        {"a script's gate is free", Command::CO_Script, 0, kNoMove, false, 2, 2, 0, true},
        {"short of the cost", Command::CO_Order, cost - 1, kNoMove, false, 1, 1, cost - 1, false},
        {"a partner naming another gate", Command::CO_Order, 5 * 1024, kNoMove, true, 1, 1, 5 * 1024, false},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gateType->setCommandData(LCOMMAND_Move, c.move == kNoMove ? nullptr
                                                                  : new MoveCommandStaticInfo(c.move == kExclusiveMove));
        // The gates of earlier rows remain in the world, so each row gets its own place: x is
        // 20000, then 40000, and so on.
        const float x = 20000.0f * static_cast<float>(++made);
        Squadron* entry = make("Gate", 0, vector3(x, 0, 0));
        Squadron* exit = make("Gate", 0, vector3(x, 0, 4000));
        // Made in every row, but named as a partner only in the last one.
        Squadron* third = make("Gate", 0, vector3(x, 3000, 0));
        ASSERT_TRUE(entry != nullptr && exit != nullptr && third != nullptr);
        // Docking serves as a probe: it is switched on for both gates, and a gate that blocks
        // other commands shows it switched off afterwards.
        for (Squadron* gate : {entry, exit})
            gate->getFirstShip()->setAbilityActive(AB_Dock, true);
        auto* entryGate = new FormHyperspaceGateCommand(exit, entry, c.origin);
        auto* exitGate = new FormHyperspaceGateCommand(c.partnerNamesAnother ? third : entry, exit, c.origin);
        entry->setActiveCommand(entryGate);
        exit->setActiveCommand(exitGate);
        fund(0, c.funds);
        const int formed = m_log.count(GameEventKind::HyperspaceStatus, 4);
        // The entry gate steps first and is therefore the one to pay. Swapping these two lines
        // would move the payment, and the blocked abilities with it, to the exit gate.
        EXPECT_TRUE(entryGate->update(kTick));
        EXPECT_TRUE(exitGate->update(kTick));
        EXPECT_EQ(entryGate->m_State, c.entryState);
        EXPECT_EQ(exitGate->m_State, c.exitState);
        EXPECT_EQ(funds(0), c.left);
        const bool formedPair = c.entryState == 2;
        // Each gate of the pair tells status 4 itself, hence two more events for a formed pair and
        // none otherwise.
        EXPECT_EQ(m_log.count(GameEventKind::HyperspaceStatus, 4), formed + (formedPair ? 2 : 0));
        EXPECT_EQ(entryGate->m_targetSquadID, formedPair ? exit->getID() : 0u);
        // The mark sits on both gates though one pays, which is how the second knows to pay
        // nothing. It is set even when the funds fall short; only a partner that does not name the
        // gate back leaves it unset.
        EXPECT_EQ(entryGate->m_payedTheSetUpCost, !c.partnerNamesAnother) << "marked before the price is asked";
        EXPECT_EQ(exitGate->m_payedTheSetUpCost, !c.partnerNamesAnother);
        EXPECT_EQ(entry->getFirstShip()->getAbilityActive(AB_Dock), !c.disabled);
        EXPECT_TRUE(exit->getFirstShip()->getAbilityActive(AB_Dock)) << "the partner paid nothing";
        // The animation state must exist before it is asked, since the next check reads through
        // it.
        ASSERT_NE(entry->getFirstShip()->getMadState(), nullptr);
        EXPECT_TRUE(entry->getFirstShip()->getMadState()->getState(
            formedPair ? MADSTATE_HyperspaceGateActivate : MADSTATE_HyperspaceGateDeActivate));
        if (formedPair) {
            // Held where it is, ships and body turned to the partner gate ship, at any angle.
            const std::vector<FormationTargetInfo>& goals = entry->getFormations().front()->getGoals();
            ASSERT_FALSE(goals.empty());
            // The newest goal is the last in the list, and that is the one the gate has just set.
            const FormationTargetInfo& hold = goals.back();
            EXPECT_LT((hold.getDynamicPoint().m_Position - vector3(x, 0, 0)).length(), 1.0f);
            EXPECT_EQ(hold.getPointToTargetState(), FormationTargetInfo::PTT_ShipsAndFormation);
            EXPECT_EQ(hold.getPointToTarget().m_EntID, exit->getFirstShip()->getEntID());
            // Half a turn either way, so no direction to the partner lies outside the permitted
            // angle.
            EXPECT_FLOAT_EQ(hold.getAngleToTarget(), 3.14159265f);
            EXPECT_FALSE(hold.getEnforceMaxAngles());
        }
        // Nothing more is paid on later steps.
        EXPECT_TRUE(entryGate->update(kTick));
        EXPECT_TRUE(exitGate->update(kTick));
        // The funds are the same as after the first steps, so neither a formed pair nor a waiting
        // one is charged again.
        EXPECT_EQ(funds(0), c.left);
    }
    gateType->setCommandData(LCOMMAND_Move, nullptr);
}

// A ready gate keeps the travellers still jumping (in hyperspace, or fading in or out) and drops
// those whose jump has ended; a partner that stops forming the gate leaves it waiting with no
// travellers and its deactivation shown.
TEST_F(LegacyJumps, AReadyGateDropsTravellersWhoseJumpEndedAndWaitsWhenItsPartnerGoes)
{
    gatePair(0, vector3(0, 0, 0), vector3(5000, 0, 0));
    auto* gateCommand = static_cast<FormHyperspaceGateCommand*>(m_entry->getActiveCommand());
    auto* exitCommand = static_cast<FormHyperspaceGateCommand*>(m_exit->getActiveCommand());
    // One step each is enough to form the pair, and the assertion below makes sure of it, since
    // only a ready gate sorts its travellers.
    gateCommand->update(kTick);
    exitCommand->update(kTick);
    ASSERT_EQ(gateCommand->m_State, FormHyperspaceGateCommand::kReady);
    struct Case {
        const char* what;
        bool jumping, inHyperspace;
        float progress;
        bool kept;
    };
    // A traveller stays when it has the gate jump as its command and is either in hyperspace or
    // has progress short of 1. The last row is in hyperspace but has lost the command, so it goes;
    // the third has the command but nothing left to do, so it goes too.
    const Case cases[] = {
        {"in transit", true, true, 1.0f, true},
        {"fading in or out", true, false, 0.5f, true},
        {"arrived and recovered", true, false, 1.0f, false},
        {"given another command", false, true, 1.0f, false},
    };
    std::vector<Squadron*> travellers;
    int made = 0;
    for (const Case& c : cases) {
        Squadron* traveller = make("Jumper", 0, vector3(0, 1000.0f * static_cast<float>(++made), 0));
        ASSERT_NE(traveller, nullptr);
        if (c.jumping)
            traveller->setActiveCommand(
                new HyperSpaceViaGateCommand(traveller, m_entry->getFirstShip()->getEntID(), Command::CO_Order));
        else
            traveller->orderIdleCommand(0, Command::CO_Internal);
        // Set by hand, so each row is reached without flying, paying or waiting for a transit.
        traveller->setInHyperspace(c.inHyperspace);
        traveller->setHyperspaceProgress(c.progress, true);
        // Put on the list directly, past registerWithGate, so that no fare is asked and only the
        // gate's own sorting is tested.
        gateCommand->m_shipsInHyperSpace.push_back(traveller->getFirstShip());
        travellers.push_back(traveller);
    }
    gateCommand->update(kTick);
    // All four were sorted in the same step, so dropping some entries must not make the gate skip
    // their neighbours.
    for (size_t i = 0; i < travellers.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(gateCommand->m_shipsInHyperSpace.has(travellers[i]->getFirstShip()), cases[i].kept);
    }
    EXPECT_EQ(gateCommand->m_State, FormHyperspaceGateCommand::kReady);
    // The partner gives the gate up.
    m_exit->setActiveCommand(nullptr);
    // The command goes on although its partner has gone: update still returns true, and the gate
    // falls back to waiting.
    EXPECT_TRUE(gateCommand->update(kTick));
    EXPECT_EQ(gateCommand->m_State, FormHyperspaceGateCommand::kWaiting);
    EXPECT_EQ(gateCommand->m_targetSquadID, 0u);
    EXPECT_EQ(gateCommand->m_shipsInHyperSpace.count(), 0u);
    EXPECT_TRUE(m_entry->getFirstShip()->getMadState()->getState(MADSTATE_HyperspaceGateDeActivate));
    EXPECT_EQ(gateCommand->getTargetGate(), nullptr);
    // The flag was set by the test and no jump is under way to clear it, so it is taken back here.
    for (Squadron* traveller : travellers)
        traveller->setInHyperspace(false);
}

TEST_F(LegacyJumps, AGateTravellerComesOutAtTheExitDistanceAlongItsWayIn)
{
    gatePair(0, vector3(0, 0, 0), vector3(6000, 0, 0));
    // Starts 1000 behind the entry gate along z, so it flies in along +z, at right angles to the
    // line between the gates. The exit offset can then be told from the gates' own direction.
    Squadron* squadron = make("Jumper", 0, vector3(0, 0, -1000));
    ASSERT_NE(squadron, nullptr);
    fund(0, 1 << 30);
    squadron->orderHyperspaceViaGateCommand(m_entry->getFirstShip()->getEntID(), 0, Command::CO_Order);
    auto* jump = dynamic_cast<HyperSpaceViaGateCommand*>(squadron->getActiveCommand());
    ASSERT_NE(jump, nullptr);
    // Waits for state 5, when the squadron has come out, and not for the end, because the jump's
    // stored offset is read next.
    const int steps = run(3000, [&] { return typeOf(squadron) != LCOMMAND_HyperspaceViaGate || jump->m_State >= 5; });
    ASSERT_LT(steps, 3000) << "state " << jump->m_State;
    EXPECT_EQ(m_log.count(GameEventKind::HyperspaceStatus, 1), 1) << "entered the gate";
    const vector3 offset = jump->m_offestFromEndGate;
    // 500 is the exit distance of the gate record. The offset points along the flight in and is
    // added to wherever the exit gate is.
    EXPECT_NEAR(offset.length(), 500.0f, 1e-2f);
    EXPECT_GT(offset.z, 0.0f) << "the way it flew in";
    // Measured from the exit gate's ship itself, not from the point where it was made, since the
    // ship may have moved a little.
    const vector3 out = at(squadron) - m_exit->getFirstShip()->getPosition();
    EXPECT_NEAR(out.length(), 500.0f, 1.0f);
    run(400, [&] { return typeOf(squadron) != LCOMMAND_HyperspaceViaGate; });
    EXPECT_NE(typeOf(squadron), LCOMMAND_HyperspaceViaGate) << "recovered and ended";
}

TEST_F(LegacyJumps, AGateLostInTransitDropsTheSquadronOutWhereItIsWithCode3)
{
    gatePair(0, vector3(0, 0, 0), vector3(6000, 0, 0));
    Squadron* squadron = make("Jumper", 0, vector3(0, 0, -1000));
    ASSERT_NE(squadron, nullptr);
    fund(0, 1 << 30);
    m_jumper->setCommandData(LCOMMAND_Hyperspace, nullptr);
    // The type hands its record out as const. It was made by this fixture, so the test changes it
    // in place.
    auto* slow = static_cast<HyperSpaceViaGateCommandStaticInfo*>(
        const_cast<BaseCommandStaticInfo*>(m_jumper->getCommandData(LCOMMAND_HyperspaceViaGate)));
    // So long a transit cannot end during the ticks below, which makes the lost gate the only
    // reason for coming out.
    slow->m_transitTime = 100.0f;
    squadron->orderHyperspaceViaGateCommand(m_entry->getFirstShip()->getEntID(), 0, Command::CO_Order);
    auto* jump = dynamic_cast<HyperSpaceViaGateCommand*>(squadron->getActiveCommand());
    ASSERT_NE(jump, nullptr);
    // A gate jump is in transit in state 4, while the plain jump's transit is state 3.
    ASSERT_LT(run(3000, [&] { return jump->m_State == 4; }), 3000);
    // The condition is never true, so this simply lets 20 ticks pass, well into the transit.
    run(20, [] { return false; });
    ASSERT_TRUE(squadron->isInHyperspace());
    // Remembered before the gate is lost, to compare with the place where the squadron drops out.
    const vector3 where = squadron->getPositionDtrm();
    // The exit gate's squadron forms no gate any more.
    m_exit->setActiveCommand(nullptr);
    m_exit->orderIdleCommand(0, Command::CO_Internal);
    squadron->updateCommand(kTick);
    EXPECT_FALSE(squadron->isInHyperspace());
    // State 6 is the recovery, so the jump does not break off at once but still waits out its
    // time.
    EXPECT_EQ(jump->m_State, 6);
    EXPECT_GE(m_log.count(GameEventKind::HyperspaceStatus, 3), 1);
    EXPECT_LT((at(squadron) - where).length(), 200.0f) << "out where it was";
}

TEST_F(LegacyJumps, ADespawnBroughtBackWithRepositioningComesOutAtTheNearestFreePlace)
{
    // Stands at the very place where the squadron is to come back, so that place cannot be free.
    Squadron* blocker = make("Gate", 0, vector3(1000, 0, 0));
    Squadron* squadron = make("Jumper", 0, vector3::zero);
    ASSERT_NE(blocker, nullptr);
    ASSERT_NE(squadron, nullptr);
    squadron->orderDespawnCommand(0, Command::CO_Internal);
    auto* despawn = dynamic_cast<DeSpawnCommand*>(squadron->getActiveCommand());
    ASSERT_NE(despawn, nullptr);
    // One step takes the squadron off the map, and the command then rests in state 1 until spawn
    // is called.
    squadron->updateCommand(kTick);
    EXPECT_EQ(despawn->m_State, 1);
    EXPECT_TRUE(squadron->isInHyperspace());
    const vector3 wanted = blocker->getFirstShip()->getPosition();
    vector3 free = wanted;
    // The body looked for is half the formation's width. The test must search with the same radius
    // as the command, or the two could find different places.
    const float radius = 0.5f * squadron->getFormations().front()->getFormationWidth();
    // Searched before spawn with nothing moving in between, so the command must arrive at the same
    // answer.
    universe->FindEmptySpace(Collision::Sphere(wanted, radius), free);
    // False asks for no effects, true for a new place if the wanted one is taken. The call only
    // moves the command to state 2; the squadron is placed on the next step.
    despawn->spawn(wanted, false, true);
    EXPECT_EQ(despawn->m_State, 2);
    squadron->updateCommand(kTick);
    EXPECT_NE(typeOf(squadron), LCOMMAND_Despawn) << "ended without effects";
    EXPECT_LT((at(squadron) - free).length(), 1e-3f);
}

TEST_F(LegacyJumps, FreeSpaceIsTheCentreWhenNothingIsNearAndBeyondWhatIsInTheWay)
{
    Squadron* blocker = make("Gate", 0, vector3(0, 0, 0));
    ASSERT_NE(blocker, nullptr);
    const Collision::Sphere& body = blocker->getFirstShip()->getBoundingSphere();
    vector3 far;
    EXPECT_TRUE(universe->FindEmptySpace(Collision::Sphere(vector3(0, 0, 1.0e5f), 10.0f), far));
    // Compared exactly: with nothing near, the centre comes back as it was given, not merely close
    // to it.
    EXPECT_EQ(far, vector3(0, 0, 1.0e5f));
    vector3 moved;
    EXPECT_TRUE(universe->FindEmptySpace(Collision::Sphere(body.Center, 10.0f), moved));
    // Two spheres are clear of each other when their centres are at least the sum of their radii
    // apart, here the blocker's radius plus 10.
    EXPECT_GE((moved - body.Center).length(), body.Radius + 10.0f);
}

TEST_F(LegacyJumps, RetiringWithNoCarrierIsRefusedWithEvent22)
{
    Squadron* squadron = make("Jumper", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    // The order itself is accepted. The missing carrier is noticed only on the first step, which
    // is when the event comes.
    ASSERT_TRUE(squadron->orderRetireCommand(0, Command::CO_Order));
    squadron->updateCommand(kTick);
    EXPECT_EQ(m_log.count(GameEventKind::CommandCouldNotBeIssued, LCOMMAND_Retire), 1);
    ASSERT_NE(squadron->getActiveCommand(), nullptr);
    // The squadron is left with some other command, not with none and not with the one that was
    // refused.
    EXPECT_NE(squadron->getActiveCommand()->getCommandType(), LCOMMAND_Retire);
}

TEST_F(LegacyJumps, AMinelayerWithNoPointsStopsAndWaitsAndWaitsTheDefaultDropTimeWithoutARecord)
{
    Squadron* layer = make("Layer", 0, vector3::zero);
    ASSERT_NE(layer, nullptr);
    // No lay-mines record on the type: the command runs on its defaults.
    auto* mines = new LayMinesCommand(layer, {}, Command::CO_Order);
    ASSERT_TRUE(layer->addCommand(mines));
    // A hundred ticks with an empty list: the command must neither end nor leave state 0, while
    // its clock runs on.
    m_world.tick(100);
    EXPECT_EQ(typeOf(layer), LCOMMAND_LayMines) << "never ends by itself";
    EXPECT_EQ(mines->m_State, 0);
    EXPECT_GT(mines->m_Time, 0.0f);
    // Flown to a point within reach, it waits the default drop time without a lay-mines record.
    mines->m_Time = 0.0f;
    // The point is where the layer already stands, so the next tick finds it in reach and goes to
    // state 1 without a flight.
    mines->m_points.push_back(at(layer));
    m_world.tick();
    EXPECT_EQ(mines->m_State, 1);
    // Stops on the tick that leaves state 1, so the time compared below is still the full drop
    // time and none of it has run off.
    run(50, [&] { return mines->m_State != 1; });
    EXPECT_EQ(mines->m_State, 2);
    EXPECT_FLOAT_EQ(mines->m_Time, 2.5f);
}

TEST_F(LegacyJumps, ALostMinesPointGoesBackOnTheListAfterTheRest)
{
    Squadron* layer = make("Layer", 0, vector3::zero);
    ASSERT_NE(layer, nullptr);
    const vector3 laid(300.0f, 0.0f, 0.0f);
    auto* mines = new LayMinesCommand(layer, {vector3(0, 0, 900)}, Command::CO_Order);
    ASSERT_TRUE(layer->addCommand(mines));
    // A mine type made in code (its definition would be read otherwise).
    EntStatic::Create("Dart", EntType::Missile);
    // The mine starts at laid and belongs to the layer's ship. It is given no target, which the
    // check below confirms.
    Missile* mine = EntFactory::instance()->createMissile("Dart", laid, matrix3::ident, layer->getFirstShip(), nullptr,
                                                          WeaponTargetInfo(), universe->getPlayer(0));
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->createdWithoutTarget());
    // The mine is listed and removed again by hand. The removal is what tells the command that a
    // mine is lost, so no battle is needed.
    mines->m_droppedMines.push_back(mine);
    ASSERT_TRUE(mines->m_droppedMines.remove(mine));
    // One point was left to visit, and the lost mine adds its own behind it, giving (0, 0, 900)
    // and then (300, 0, 0).
    ASSERT_EQ(mines->m_points.size(), 2u);
    EXPECT_EQ(mines->m_points.back(), mine->getLaunchPosition()) << "laid again after the rest";
    EXPECT_EQ(mines->m_points.front(), vector3(0, 0, 900));
    EXPECT_EQ(mines->getDestinationDtrm(), vector3(0, 0, 900)) << "the next point";
    // Deleted only after it has left the list, so the command does not hold a mine that is gone.
    delete mine;
}

// Runs without the fixture: the commands are built with null squadrons, so each record must save
// and load with nobody to belong to. Each block has its own round trip.
TEST(LegacyJumpRecords, EachCommandsRecordIsLoadedAndSavedAgainByteForByte)
{
    // Kept alive for the whole test, so that it catches what the loads and saves report.
    SimKit::Diagnostics quiet;
    {
        LegacySaveRoundTrip trip;
        auto* jump = trip.keep(new HyperSpaceCommand(nullptr, vector3(1, 2, 3), vector3(0, 0, -1), vector3(0, 1, 0),
                                                     Command::CO_Script));
        jump->m_State = 3;
        // The times in these records are sums of powers of two, so they are exact as floats and
        // can be compared for equality.
        jump->m_Time = 1.25f;
        jump->m_bUseEffects = false;
        // The function checks the loaded command field by field. A field that is neither saved nor
        // loaded would pass the comparison of bytes, and only these checks reveal it.
        LegacySaveRoundTrip::expectResavedTheSame<HyperSpaceCommand>(trip, [](HyperSpaceCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_Hyperspace);
            EXPECT_EQ(back.getCommandOrigin(), Command::CO_Script);
            EXPECT_EQ(back.m_destination, vector3(1, 2, 3));
            EXPECT_EQ(back.m_forward, vector3(0, 0, -1));
            EXPECT_TRUE(back.m_useForwardUp);
            EXPECT_FALSE(back.m_offMap);
            EXPECT_EQ(back.m_State, 3);
            EXPECT_EQ(back.m_Time, 1.25f);
            EXPECT_FALSE(back.m_bUseEffects);
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* gate = trip.keep(new HyperSpaceViaGateCommand(nullptr, EntID(), Command::CO_Order));
        gate->m_State = 4;
        // A time that has run below zero must come back as it is, without being raised to zero.
        gate->m_Time = -0.5f;
        gate->m_offestFromEndGate = vector3(0, 0, 500);
        LegacySaveRoundTrip::expectResavedTheSame<HyperSpaceViaGateCommand>(trip, [](HyperSpaceViaGateCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_HyperspaceViaGate);
            EXPECT_EQ(back.m_State, 4);
            EXPECT_EQ(back.m_Time, -0.5f);
            EXPECT_EQ(back.m_offestFromEndGate, vector3(0, 0, 500));
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* former = trip.keep(new FormHyperspaceGateCommand(nullptr, nullptr, Command::CO_Order));
        former->m_State = FormHyperspaceGateCommand::kReady;
        former->m_targetSquadID = 42;
        former->m_payedTheSetUpCost = true;
        LegacySaveRoundTrip::expectResavedTheSame<FormHyperspaceGateCommand>(trip, [](FormHyperspaceGateCommand& back) {
            EXPECT_EQ(back.m_State, FormHyperspaceGateCommand::kReady);
            EXPECT_EQ(back.m_targetSquadID, 42u);
            EXPECT_TRUE(back.m_payedTheSetUpCost);
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* despawn = trip.keep(new DeSpawnCommand(nullptr, Command::CO_Internal));
        // The state off the map, the one in which a de-spawned squadron can wait for long and so
        // meet a save.
        despawn->m_State = 1;
        despawn->m_destination = vector3(-5, 0, 5);
        despawn->m_useHyperspaceEffects = true;
        despawn->m_repositionForCollision = false;
        LegacySaveRoundTrip::expectResavedTheSame<DeSpawnCommand>(trip, [](DeSpawnCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_Despawn);
            EXPECT_EQ(back.m_State, 1);
            EXPECT_EQ(back.m_destination, vector3(-5, 0, 5));
            EXPECT_TRUE(back.m_useHyperspaceEffects);
            EXPECT_FALSE(back.m_repositionForCollision);
        });
    }
    {
        LegacySaveRoundTrip trip;
        trip.keep(new RetireCommand(nullptr, Command::CO_Order));
        LegacySaveRoundTrip::expectResavedTheSame<RetireCommand>(
            trip, [](RetireCommand& back) { EXPECT_EQ(back.getCommandType(), LCOMMAND_Retire); });
    }
    {
        LegacySaveRoundTrip trip;
        // Two points, so the check on the loaded list covers their order as well as their number.
        auto* mines = trip.keep(new LayMinesCommand(nullptr, {vector3(1, 0, 0), vector3(2, 0, 0)}, Command::CO_Order));
        mines->m_State = 2;
        mines->m_Time = 0.75f;
        LegacySaveRoundTrip::expectResavedTheSame<LayMinesCommand>(trip, [](LayMinesCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_LayMines);
            EXPECT_EQ(back.m_State, 2);
            EXPECT_EQ(back.m_Time, 0.75f);
            EXPECT_EQ(back.m_points, (std::list<vector3>{vector3(1, 0, 0), vector3(2, 0, 0)}));
        });
    }
}

// Puts a command straight into a state and takes a single step, so each transition is tested
// without the way that leads there.
TEST_F(LegacyJumps, OneStepOfEachJumpAndDeSpawnStateInATable)
{
    struct Case {
        const char* what;
        int32_t kind;  // LCOMMAND_Hyperspace or LCOMMAND_Despawn
        int32_t state;
        bool effects;
        float time;  // the jump's recovery time left before the step
        // What update returns: true while the command is to go on, false once it has ended.
        bool goesOn;
        int32_t after;  // the state after the step (when it goes on)
    };
    // The recovery rows show the clock: with a step of 0.1, 1.0 leaves 0.9 and goes on, while 0.05
    // is used up and ends the jump. Without effects there is no fade to wait for, so a jump in
    // state 5 ends in 6 and a de-spawn in state 2 ends in 4, both on that step.
    const Case cases[] = {
        {"jump slowing down, at rest", LCOMMAND_Hyperspace, 1, true, 0.0f, true, 2},
        {"jump in transit", LCOMMAND_Hyperspace, 3, true, 0.0f, true, 3},
        {"jump coming out", LCOMMAND_Hyperspace, 4, true, 0.0f, true, 5},
        {"jump fading in", LCOMMAND_Hyperspace, 5, true, 0.0f, true, 5},
        {"jump out without effects", LCOMMAND_Hyperspace, 5, false, 0.0f, false, 6},
        {"jump recovering", LCOMMAND_Hyperspace, 6, true, 1.0f, true, 6},
        {"jump recovered", LCOMMAND_Hyperspace, 6, true, 0.05f, false, 6},
        {"de-spawn off the map", LCOMMAND_Despawn, 1, true, 0.0f, true, 1},
        {"de-spawn back with effects", LCOMMAND_Despawn, 2, true, 0.0f, true, 3},
        {"de-spawn back without effects", LCOMMAND_Despawn, 2, false, 0.0f, false, 4},
        {"de-spawn fading in without effects", LCOMMAND_Despawn, 3, false, 0.0f, false, 3},
        {"de-spawn done", LCOMMAND_Despawn, 4, true, 0.0f, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Squadron* squadron = make("Jumper", 0, vector3(0, 0, 0));
        ASSERT_NE(squadron, nullptr);
        // Starts with a progress of 0, so the row that fades in with effects cannot be finished
        // after one step.
        squadron->setHyperspaceProgress(0.0f, false);
        HyperSpaceBaseCommand* command = nullptr;
        if (c.kind == LCOMMAND_Hyperspace) {
            auto* jump = new HyperSpaceCommand(squadron, vector3(0, 0, 700), vector3(0, 0, 1), vector3(0, 1, 0),
                                               Command::CO_Order);
            jump->m_bUseEffects = c.effects;
            jump->m_Time = c.time;
            command = jump;
        } else {
            auto* despawn = new DeSpawnCommand(squadron, Command::CO_Order);
            despawn->m_useHyperspaceEffects = c.effects;
            despawn->m_destination = vector3(0, 0, 700);
            // Without a search for free space the squadron must land exactly on (0, 0, 700), which
            // the check on its place relies on.
            despawn->m_repositionForCollision = false;
            command = despawn;
        }
        // Set after construction and before the only step. The command is not given to the
        // squadron, so no world tick moves it and the test must delete it.
        command->m_State = c.state;
        EXPECT_EQ(command->update(kTick), c.goesOn);
        // Compared for the rows that end as well, so it also fixes the state in which a finished
        // command stops.
        EXPECT_EQ(command->m_State, c.after);
        // Only these two states put the squadron at its destination. In the others it need not
        // have moved yet.
        if ((c.kind == LCOMMAND_Hyperspace && c.state == 4) || (c.kind == LCOMMAND_Despawn && c.state == 2)) {
            EXPECT_LT((at(squadron) - vector3(0, 0, 700)).length(), 1e-3f) << "placed at its destination";
        }
        // Deleted while its squadron still exists, before the ships are destroyed below.
        delete command;
        // Far more damage than the 400 health of the type, so the ships die and the next row's
        // squadron does not start among them at the same place.
        for (Ship* ship : squadron->getShips())
            ship->takeDamage(1.0e6f, "plainDeath", 0, Ent::RD_Damage);
        // Gives the world a step to deal with the destroyed ships before the next row begins.
        m_world.tick();
    }
}

}  // namespace
}  // namespace legacy_hyperspace_commands
