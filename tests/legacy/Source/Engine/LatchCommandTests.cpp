// The legacy latch registries and the repair command over the program's own Lancers and Bastion
// carriers read from legacy/data, on the universe's ticks: which point a visiting ship takes (the
// nearest free one, the lower index for equal distances, none when all are taken), the latch
// manager carrying what it holds and letting go of it wholly, the dock choosers reading what a
// ship carries, and the repair ship staying latched for the tuning's wait after full health with
// new damage restarting the wait; the capture command's closing in, search, point taking, boarding
// and endings; the salvage command's avoidance answers, defaults and tow.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SalvageCommand.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_latching {
namespace {

class HoldCommand : public Command {
public:
    explicit HoldCommand(Squadron* squadron) : Command(squadron, CO_Internal) {}
    bool update(float) override { return true; }
    const char* saveToken() const override { return "HoldCommand"; }
};

// Sets the position and leaves the rest of the point at its defaults, which is enough where a
// registry is asked to choose by distance.
LatchManager::LatchPoint PointAt(const vector3& at)
{
    LatchManager::LatchPoint point;
    point.position = at;
    return point;
}

// The common ground of the latching, capture and salvage tests. Abilities, command records and
// latch points are written into the static data of the two types, not into single ships, so a
// change to m_lancer concerns the Lancers of both sides at once: the repairer as well as its
// target. Ships come from make() or ship(), and time passes when a test ticks m_world.
class LegacyLatching : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ships are put close together and flown onto one another below, so ship collision is off
        // for the length of a test; TearDown turns it on again.
        g_shipCollision = false;
        ASSERT_TRUE(m_services.servicesReady());
        // Built here and not with the fixture's members, so that the check on the services comes
        // first.
        m_world = std::make_unique<SimKit::World>(3);
        // The cast gives null both for a type that was not found and for one that is no
        // ShipStatic; the two assertions below stop the setup in either case.
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        m_bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        ASSERT_NE(m_lancer, nullptr);
        ASSERT_NE(m_bastion, nullptr);
        for (int32_t ability : {AB_Move, AB_Repair})
            m_lancer->abilities[ability] = true;
        m_lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        auto* repair = new RepairByLatchingCommandStaticInfo();
        repair->m_value = 50.0f;
        m_lancer->setCommandData(LCOMMAND_Repair, repair);
        m_bastion->abilities[AB_Move] = true;
        m_bastion->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        // Two repair points on the carrier's flanks.
        m_bastion->repairData = std::make_unique<RepairManagerStatic>();
        // Heading and left are places beside the point, not directions: ten units along z and ten
        // along x from it. For x = -60 the point is (-60, 0, 0), its heading (-60, 0, 10) and its
        // left (-50, 0, 0). Moving a point therefore means moving all three.
        for (float x : {-60.0f, 60.0f}) {
            LatchPointStatic::LatchPoint point;
            point.position = vector3(x, 0.0f, 0.0f);
            point.heading = vector3(x, 0.0f, 10.0f);
            point.left = vector3(x + 10.0f, 0.0f, 0.0f);
            m_bastion->repairData->m_latchPoints.push_back(point);
        }
    }
    void TearDown() override
    {
        // The world goes first, while the data services it was built on still stand; those are
        // destroyed with the fixture itself.
        m_world.reset();
        g_shipCollision = true;
    }

    // Creates a squadron with its ships in a row along x, 40 apart: three ships at the origin
    // would stand at x = 0, 40 and 80. Gives null when the factory creates nothing. The squadron
    // comes back roused and under a HoldCommand.
    Squadron* make(const char* name, const char* type, int32_t owner, const vector3& at, uint32_t ships = 1)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(name, type, owner, ships);
        if (squadron == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            squadron->m_Ships[i]->setPosition(at + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        // The ships have just been moved, so the formations are brought to their lead ships;
        // otherwise a formation's transform would still be the one it had from before the move.
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        squadron->setActiveCommand(new HoldCommand(squadron));
        return squadron;
    }
    // The shortcut for a squadron of one. A failed creation comes back as null, not as a crash
    // inside the helper.
    Ship* ship(const char* name, const char* type, int32_t owner, const vector3& at)
    {
        Squadron* squadron = make(name, type, owner, at);
        return squadron != nullptr ? squadron->getFirstShip() : nullptr;
    }
    // Asks before each tick and once more after the last, so a condition that already holds costs
    // no tick, and one that becomes true on the final tick still counts. With ticks = 3 there are
    // up to three ticks and four questions. The limit keeps a condition that never comes true from
    // hanging the test.
    bool tickUntil(const std::function<bool()>& done, int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            if (done())
                return true;
            m_world->tick();
        }
        return done();
    }

    // The order of these members matters: m_services is constructed from the path of m_saves, so
    // the directory has to be declared before it. Destruction runs the other way round, and the
    // directory outlives the services.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_lancer = nullptr;
    ShipStatic* m_bastion = nullptr;
};

// ---- The latch-point registry ----------------------------------------------------------------

TEST_F(LegacyLatching, AVisitorTakesTheNearestFreePointTheLowerIndexOnTiesAndNoneWhenAllAreTaken)
{
    // With the carrier at the origin the distances can be read off the table. A visitor at (90, 0,
    // 0) is 10 from the point at x = 100 and 190 from the one at x = -100; a visitor at (0, 0,
    // 500) is about 510 from both.
    Ship* carrier = ship("carrier", "Bastion", 0, vector3::zero);
    ASSERT_NE(carrier, nullptr);
    const struct {
        const char* name;
        std::vector<vector3> points;
        std::vector<int32_t> taken;  // indices already held
        vector3 visitor;
        int32_t expected;  // -1: refused
    } cases[] = {
        {"equal distances take the lower index", {vector3(-100, 0, 0), vector3(100, 0, 0)}, {}, vector3(0, 0, 500), 0},
        {"the nearer point wins", {vector3(-100, 0, 0), vector3(100, 0, 0)}, {}, vector3(90, 0, 0), 1},
        {"a taken nearer point is passed over", {vector3(-100, 0, 0), vector3(100, 0, 0)}, {1}, vector3(90, 0, 0), 0},
        {"three equal, the lowest index", {vector3(0, 0, 100), vector3(0, 0, 100), vector3(0, 0, 100)}, {}, vector3(0, 0, 0), 0},
        {"every point taken refuses", {vector3(-100, 0, 0), vector3(100, 0, 0)}, {0, 1}, vector3(0, 0, 500), -1},
        {"no points refuses", {}, {}, vector3(0, 0, 500), -1},
    };
    // Runs on through all the cases, so no two holders start at the same place: the third case
    // puts its holder at z = 3000, the fifth its two at 3100 and 3200.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh registry for each case, separate from the carrier's own managers, so what one
        // case holds does not reach the next though the ships stay in the world.
        LatchPointManager registry(carrier);
        std::vector<LatchManager::LatchPoint> points;
        for (const vector3& at : c.points)
            points.push_back(PointAt(at));
        registry.setLatchPoints(points);
        // Writes the holder's id straight into the slot: registerShip would choose by distance,
        // while the case needs one certain index held. The points must be set before this, as the
        // slot has to exist to be written.
        for (int32_t held : c.taken) {
            Ship* holder = ship("holder", "Lancer", 0, vector3(0, 0, 3000.0f + 100.0f * static_cast<float>(n++)));
            registry.m_shipSlots[static_cast<size_t>(held)] = holder->getEntID();
        }
        Ship* visitor = ship("visitor", "Lancer", 0, c.visitor);
        const bool registered = registry.registerShip(visitor);
        EXPECT_EQ(registered, c.expected >= 0);
        const LatchManager::LatchPoint* point = registry.getPointFor(visitor);
        if (c.expected < 0) {
            EXPECT_EQ(point, nullptr);
            EXPECT_FALSE(registry.isShipRegistered(visitor));
        } else {
            ASSERT_NE(point, nullptr);
            // Compares addresses, not positions. In the case of three equal points the positions
            // are the same, and only the address tells that index 0 was taken.
            EXPECT_EQ(point, &registry.m_points[static_cast<size_t>(c.expected)]);
            EXPECT_TRUE(registry.isShipRegistered(visitor));
        }
    }
}

// Ship a at x = -90 and ship b at x = 90 fill the two points, so a third visitor is refused. After
// everything is let go, a can register again, which shows that the slots were emptied and not just
// the count. The last part leaves a registered without any latch, a state that update() is
// expected to clear.
TEST_F(LegacyLatching, LettingEveryVisitorGoFreesThePointsAndAGoneVisitorFreesItsOwn)
{
    Ship* carrier = ship("carrier", "Bastion", 0, vector3::zero);
    LatchPointManager registry(carrier, {PointAt(vector3(-100, 0, 0)), PointAt(vector3(100, 0, 0))});
    Ship* a = ship("a", "Lancer", 0, vector3(-90, 0, 0));
    Ship* b = ship("b", "Lancer", 0, vector3(90, 0, 0));
    ASSERT_TRUE(registry.registerShip(a));
    ASSERT_TRUE(registry.registerShip(b));
    EXPECT_FALSE(registry.registerShip(ship("c", "Lancer", 0, vector3(0, 0, 90))));
    registry.detatchAll(true);
    EXPECT_EQ(registry.registeredCount(), 0);
    EXPECT_TRUE(registry.registerShip(a));
    // A visitor neither latched nor flying a latch onto the carrier leaves at the next upkeep.
    registry.update(0.1f);
    EXPECT_FALSE(registry.isShipRegistered(a));
    // Losing the registration has to take the point along with it; a ship that is no longer
    // registered must not still be told where to go.
    EXPECT_EQ(registry.getPointFor(a), nullptr);
}

// ---- The latch manager -------------------------------------------------------------------------

TEST_F(LegacyLatching, ALatchedShipIsCarriedAndLetGoWhollyAndTheDockChooserSeesIt)
{
    Ship* carrier = ship("carrier", "Bastion", 0, vector3::zero);
    Ship* fighter = ship("fighter", "Lancer", 0, vector3(0, 0, 300));
    ASSERT_NE(carrier->getLatchManager(), nullptr);
    EXPECT_EQ(DockCommand::firstLatchedObject(carrier), nullptr);
    // The fighter is 300 away when it is latched. Its place on the carrier comes from the offset
    // given here, 50 above, not from where it was flying.
    ASSERT_TRUE(carrier->latchObject(fighter, vector3(0, 50, 0), matrix3::ident, true));
    EXPECT_TRUE(fighter->isLatched());
    EXPECT_EQ(fighter->getWhatWeAreLatchedTo(), carrier);
    EXPECT_EQ(DockCommand::firstLatchedObject(carrier), fighter);
    // Moves the carrier alone and lets one tick carry the fighter along: from the offset (0, 50,
    // 0) it should end at (1000, 50, 0).
    carrier->setPosition(vector3(1000, 0, 0));
    m_world->tick();
    const vector3 d = fighter->getPosition() - vector3(1000, 50, 0);
    // The dot product is the squared distance; below 1 it means the fighter is less than one unit
    // from its place.
    EXPECT_LT(dot(d, d), 1.0f);
    carrier->unLatchObject(fighter);
    EXPECT_FALSE(fighter->isLatched());
    // The link is kept on both sides, so both are asked: the fighter no longer counts as latched,
    // and the carrier has neither a record of it nor an entry in its list.
    EXPECT_EQ(carrier->getLatchManager()->recordCount(), 0u);
    EXPECT_TRUE(carrier->getAllLatchedObjects().empty());
    EXPECT_EQ(DockCommand::firstLatchedObject(carrier), nullptr);
    // Letting go of an object latched elsewhere leaves it latched.
    Ship* other = ship("other", "Bastion", 0, vector3(0, 0, -2000));
    ASSERT_TRUE(other->latchObject(fighter, vector3(0, 50, 0), matrix3::ident, true));
    carrier->unLatchObject(fighter);
    EXPECT_EQ(fighter->getWhatWeAreLatchedTo(), other);
}

// ---- The repair command ------------------------------------------------------------------------

TEST_F(LegacyLatching, ARepairShipStaysLatchedForTheWaitAfterFullHealthAndNewDamageRestartsIt)
{
    // The tuning is handed out as const, so the cast is what lets the test set a wait of its own.
    // The thresholds below, 1.0 and 1.9, are chosen against these 2.0 seconds.
    ITweak* tuning = const_cast<ITweak*>(ITweak::i());
    ASSERT_NE(tuning, nullptr);
    tuning->RepairInfo.timeToWaitAfterLastDamageBeforeUnlatching = 2.0f;
    Ship* carrier = ship("carrier", "Bastion", 0, vector3::zero);
    ASSERT_NE(carrier->getRepairManager(), nullptr);
    // Half the health is taken away first, so there is something to mend before the wait can
    // begin.
    carrier->takeDamage(0.5f * carrier->getMaxHealth(), nullptr, 0, Ent::RD_None);
    Squadron* repairers = make("repairer", "Lancer", 0, vector3(0, 0, 600));
    Ship* repairer = repairers->getFirstShip();
    // A latching ship comes down onto its point on its thrusters.
    repairer->getShipController()->m_thrusterUsage = 1.0f;
    Selection targets;
    targets.push_back(carrier);
    repairers->orderRepairCommand(targets, 0, Command::CO_Order, vector3::zero);
    // The order takes effect at once: the command is already the active one before the next tick.
    auto* command = dynamic_cast<RepairByLatchingCommand*>(repairers->getActiveCommand());
    ASSERT_NE(command, nullptr);
    // Being in the Repairing state has to go together with being latched to the carrier and
    // holding one of its repair points, which the next two checks ask for.
    ASSERT_TRUE(tickUntil([&] { return command->getState() == RepairByLatchingCommand::Repairing; }, 3000));
    EXPECT_EQ(repairer->getWhatWeAreLatchedTo(), carrier);
    EXPECT_TRUE(carrier->getRepairManager()->latchPoints().isShipRegistered(repairer));
    // Mended to full: the wait runs, new damage restarts it, and the ship stays latched meanwhile.
    ASSERT_TRUE(tickUntil([&] { return command->getTimeSinceDamage() > 1.0f; }, 20000));
    // Strikes when the wait is about half over, 1 of 2 seconds. Had the clock run on, the repairer
    // would let go about one second later.
    carrier->takeDamage(0.25f * carrier->getMaxHealth(), nullptr, 0, Ent::RD_None);
    m_world->tick();
    // Exactly zero: the clock is put back, not merely held, and it does not count during the tick
    // that finds the new damage.
    EXPECT_EQ(command->getTimeSinceDamage(), 0.0f);
    EXPECT_EQ(repairer->getWhatWeAreLatchedTo(), carrier);
    // The tick limit has to cover mending the new quarter of damage as well as the wait. At 1.9
    // the wait is nearly over, and the repairer must still be holding on.
    ASSERT_TRUE(tickUntil([&] { return command->getTimeSinceDamage() > 1.9f; }, 20000));
    EXPECT_EQ(repairer->getWhatWeAreLatchedTo(), carrier);
    // Only a tenth of a second of the wait is left by now, so a few ticks are enough for the
    // unlatching; a long limit here would hide a late one.
    ASSERT_TRUE(tickUntil([&] { return !repairer->isLatched(); }, 10));
    EXPECT_NE(command->getState(), RepairByLatchingCommand::Repairing);
}

// A foreign ship is never repaired; a target that dies while the repairer closes in, or that
// changes hands to an enemy after the repairer latched on, ends the command (no target left) and
// lets go of it.
TEST_F(LegacyLatching, RepairOrdersNamingDeadOrForeignShipsEndWithoutACrash)
{
    // The moment at which a case's change is made to the target: straight after the order, or once
    // the command has reached the state that the case waits for.
    enum When { AtOnce, WhileClosingIn, WhileLatched };
    const struct {
        const char* name;
        int32_t owner;
        When when;
        std::function<void(Ship*)> change;
    } cases[] = {
        {"a foreign ship", 2, AtOnce, [](Ship*) {}},
        {"a ship destroyed while the repairer closes in", 0, WhileClosingIn,
         [](Ship* target) { target->makeDead(Ent::RD_None, 0); }},
        {"a ship handed to an enemy after the latch", 0, WhileLatched,
         [this](Ship* target) { target->setPlayerOwner(m_world->u().getPlayer(2)); }},
    };
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own stretch of space, 5000 further on, since the ships of the earlier
        // cases are still in the world.
        z += 5000.0f;
        Ship* target = ship("target", "Bastion", c.owner, vector3(0, 0, z));
        target->takeDamage(0.5f * target->getMaxHealth(), nullptr, 0, Ent::RD_None);
        Squadron* repairers = make("repairer", "Lancer", 0, vector3(0, 0, z + 600.0f));
        Ship* repairer = repairers->getFirstShip();
        repairer->getShipController()->m_thrusterUsage = 1.0f;
        Selection targets;
        targets.push_back(target);
        repairers->orderRepairCommand(targets, 0, Command::CO_Order, vector3::zero);
        auto* command = dynamic_cast<RepairByLatchingCommand*>(repairers->getActiveCommand());
        ASSERT_NE(command, nullptr);
        if (c.when == WhileClosingIn) {
            // Closing in on the point is already the LatchingOn state; the ship is not attached
            // yet. The loss therefore comes before there is a latch, while the other wait goes on
            // to Repairing, where there is one to undo.
            ASSERT_TRUE(tickUntil([&] { return command->getState() == RepairByLatchingCommand::LatchingOn; }, 100));
        } else if (c.when == WhileLatched) {
            ASSERT_TRUE(tickUntil([&] { return command->getState() == RepairByLatchingCommand::Repairing; }, 3000));
        }
        c.change(target);
        // The cast gives null for another command and for none at all, so the check asks that the
        // repair has ended, whatever follows it. Five ticks is all it may take.
        EXPECT_TRUE(tickUntil([&] { return dynamic_cast<RepairByLatchingCommand*>(repairers->getActiveCommand()) == nullptr; }, 5));
        EXPECT_FALSE(repairer->isLatched());
    }
}

// ---- The capture command ----------------------------------------------------------------------

struct CaptureFailures : GameEventSys::Listener {
    // Takes in whatever event the system sends and counts the failed captures; the cast gives null
    // for the other kinds.
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (dynamic_cast<const GameEvent_ShipCaptureFailed*>(&event) != nullptr)
            ++count;
    }
    // Tests that run several cases set this back to zero at the start of each, so that the
    // expected number is that of one case.
    int count = 0;
};

// At namespace scope because the boarding hook below is a lambda without captures: it can reach
// these, but not a local of the test.
int s_boardingOn = 0;
int s_boardingOff = 0;

// Adds what a capture needs to the common ground: the ability and its record on the Lancer, one
// capture point on the Bastion, and a listener that counts failed captures.
class LegacyCapture : public LegacyLatching {
protected:
    void SetUp() override
    {
        // Has to come first: it finds the two types whose data is changed below.
        LegacyLatching::SetUp();
        m_lancer->abilities[AB_Capture] = true;
        auto* capture = new CaptureCommandStaticInfo();
        capture->m_latchOffset = 5.0f;
        m_lancer->setCommandData(LCOMMAND_Capture, capture);
        // A long capture with one point on the carrier's back.
        m_bastion->captureData = std::make_unique<CaptureStatic>(1000.0f, 0.5f);
        LatchPointStatic::LatchPoint point;
        point.position = vector3(0.0f, 40.0f, 0.0f);
        point.heading = vector3(0.0f, 40.0f, 10.0f);
        point.left = vector3(10.0f, 40.0f, 0.0f);
        m_bastion->captureData->m_latchPoints.push_back(point);
        GameEventSys::Instance()->RegisterClient(&m_failures);
    }
    void TearDown() override
    {
        // The listener is taken off before the world is torn down, so nothing raised on the way
        // out reaches it.
        GameEventSys::Instance()->UnregisterClient(&m_failures);
        LegacyLatching::TearDown();
    }
    // A carrier of player 2 (nobody's ally), seen by player 0 or not.
    Ship* prize(const vector3& at, bool seen)
    {
        Ship* target = ship("prize", "Bastion", 2, at);
        if (target != nullptr && seen)
            target->getVisibility().visualSpot(0);
        return target;
    }
    // Gives the order and hands back the resulting command, or null when the active command is no
    // capture. The origin matters for an unseen target: CO_Script closes in on it, CO_Order
    // searches.
    CaptureCommand* capture(Squadron* capturers, Ship* target, Command::CommandOrigin origin)
    {
        capturers->getFirstShip()->getShipController()->m_thrusterUsage = 1.0f;
        capturers->orderCaptureCommand(target->getEntID(), 0, origin);
        return dynamic_cast<CaptureCommand*>(capturers->getActiveCommand());
    }
    static bool capturing(const Squadron* squadron) { return dynamic_cast<CaptureCommand*>(squadron->getActiveCommand()) != nullptr; }

    CaptureFailures m_failures;
};

// Closing in and the endings: an unseen target is followed by a script's order, searched for by a
// player's (failing with the event where it was last seen), and a target lost ends with the event.
TEST_F(LegacyCapture, AScriptClosesInOnAnUnseenTargetAPlayerSearchesAndALostTargetFails)
{
    // Each row names the state the command must reach first and then whether it ends. The two rows
    // that go on expect no event; the two that end expect exactly one.
    const struct {
        const char* name;
        bool seen;
        Command::CommandOrigin origin;
        bool destroyWhileClosingIn;
        int32_t reached;  // the state seen before the end (or while it goes on)
        bool ends;
        int failures;
        // Once the state is reached the target goes far away, out of every sight.
        bool leaves = false;
    } cases[] = {
        {"a script's order closes in on an unseen target", false, Command::CO_Script, false, CaptureCommand::LatchingOn,
         false, 0},
        // The fog of war would show the target where it was last known: it is gone from there.
        {"a player's order searches for an unseen target and gives up", false, Command::CO_Order, false,
         CaptureCommand::Searching, true, 1, true},
        {"a seen target is closed in on", true, Command::CO_Order, false, CaptureCommand::LatchingOn, false, 0},
        {"a target destroyed while closing in ends the capture", true, Command::CO_Order, true, CaptureCommand::ClosingIn,
         true, 1},
    };
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        z += 20000.0f;
        m_failures.count = 0;
        Ship* target = prize(vector3(0, 0, z), c.seen);
        Squadron* capturers = make("capturer", "Lancer", 0, vector3(0, 0, z + 2500.0f));
        CaptureCommand* command = capture(capturers, target, c.origin);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(tickUntil([&] { return command->getState() == c.reached; }, 4000));
        // The target is destroyed only after the wanted state has been seen, so the loss falls
        // while the ship is closing in and not before the command has begun.
        if (c.destroyWhileClosingIn)
            target->makeDead(Ent::RD_None, 0);
        if (c.leaves) {
            target->setPosition(vector3(200000.0f, 0.0f, z));
            // The position was set from outside the simulation, so the bounding volumes are
            // brought up to the new place at once instead of being left around the old one.
            target->UpdateBoundingVolumes();
        }
        if (c.ends) {
            EXPECT_TRUE(tickUntil([&] { return !capturing(capturers); }, 4000));
        } else {
            // A command that should go on is given a few more ticks, so that reaching the state
            // and ending straight afterwards would be noticed.
            m_world->tick(3);
            EXPECT_TRUE(capturing(capturers));
        }
        EXPECT_EQ(m_failures.count, c.failures);
    }
}

// Boarding: latched above the point by the latch offset, the boarding effect on; a target that
// becomes allied ends the capture and lets go, unless its manager holds it in activation state 2.
TEST_F(LegacyCapture, ATargetInActivationStateTwoGoesOnBeingCapturedAfterItsOwnerBecomesAllied)
{
    // Counts the cases that ran to their end, so the test also shows that both activation states
    // were really tried.
    int boardings = 0;
    // The condition picks one of the two counters and the sum is added to that one: on = true
    // raises s_boardingOn, on = false s_boardingOff.
    SimHooks::effects().boarding = [](Ent*, const char*, bool on) { (on ? s_boardingOn : s_boardingOff) += 1; };
    const struct {
        const char* name;
        int32_t activation;
        bool goesOn;
    } cases[] = {{"activation state 1 ends", 1, false}, {"activation state 2 goes on", 2, true}};
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        z += 20000.0f;
        // Bit n of the mask stands for player n. Player 0 starts with 0b011, itself and player 1,
        // and player 2 with 0b100, itself alone. This is set for each case because the case before
        // has left the two allied.
        m_world->u().getPlayer(0)->setAllies(1u << 0 | 1u << 1);
        m_world->u().getPlayer(2)->setAllies(1u << 2);
        s_boardingOn = s_boardingOff = 0;
        Ship* target = prize(vector3(0, 0, z), true);
        // Set before the order is given, so the state is in place by the time the owners change
        // sides.
        target->getCaptureManager()->m_activationState = c.activation;
        Squadron* capturers = make("capturer", "Lancer", 0, vector3(0, 0, z + 1000.0f));
        Ship* capturer = capturers->getFirstShip();
        CaptureCommand* command = capture(capturers, target, Command::CO_Order);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(tickUntil([&] { return command->getState() == CaptureCommand::Boarding; }, 4000));
        EXPECT_EQ(capturer->getWhatWeAreLatchedTo(), target);
        EXPECT_EQ(s_boardingOn, 1);
        // Latched the offset above the point along its up row, plus its own latch place.
        EXPECT_TRUE(target->getCaptureManager()->isShipLatched(capturer));
        // The owners become allies.
        m_world->u().getPlayer(0)->setAllies(1u << 0 | 1u << 1 | 1u << 2);
        // Both sides are changed: player 0 now has 0b111 and player 2 has 0b101. The assertion
        // below makes sure the alliance really holds, as otherwise a capture that goes on would
        // prove nothing.
        m_world->u().getPlayer(2)->setAllies(1u << 0 | 1u << 2);
        ASSERT_TRUE(target->isAlliedWith(capturer->getPlayerOwner()));
        m_world->tick(3);
        EXPECT_EQ(capturing(capturers), c.goesOn);
        EXPECT_EQ(capturer->isLatched(), c.goesOn);
        // The effect is switched off once, when the capture ends. While it goes on there must be
        // no such call, or the boarding would stop showing halfway.
        EXPECT_EQ(s_boardingOff, c.goesOn ? 0 : 1);
        ++boardings;
    }
    EXPECT_EQ(boardings, 2);
    // The hooks are shared beyond this test, so a default set replaces the counting one.
    SimHooks::effects() = SimHooks::Effects();
}

// The capture points go through the registry: the nearest free one, none once all are held; a
// capturer that leaves frees its point.
TEST_F(LegacyCapture, ACapturerTakesTheNearestFreeCapturePointAndAFullShipRefuses)
{
    // Copies the point on the back and moves the copy underneath. Position, heading and left all
    // go to y = -40, since the last two are places beside the point. The type is changed before
    // the prize is created.
    m_bastion->captureData->m_latchPoints.push_back(m_bastion->captureData->m_latchPoints.front());
    m_bastion->captureData->m_latchPoints.back().position = vector3(0.0f, -40.0f, 0.0f);
    m_bastion->captureData->m_latchPoints.back().heading = vector3(0.0f, -40.0f, 10.0f);
    m_bastion->captureData->m_latchPoints.back().left = vector3(10.0f, -40.0f, 0.0f);
    Ship* target = prize(vector3(0, 0, 0), true);
    CaptureManager* captures = target->getCaptureManager();
    // From y = -300 the lower point is 260 away and the upper 340, and for the ship above it is
    // the other way round. The lower point is second in the list, so taking the first free one
    // would give the wrong answer here.
    Ship* below = ship("below", "Lancer", 0, vector3(0, -300, 0));
    Ship* above = ship("above", "Lancer", 0, vector3(0, 300, 0));
    Ship* third = ship("third", "Lancer", 0, vector3(0, 300, 50));
    ASSERT_TRUE(captures->registerShip(below));
    ASSERT_TRUE(captures->registerShip(above));
    ASSERT_NE(captures->getPointFor(below), nullptr);
    ASSERT_NE(captures->getPointFor(above), nullptr);
    EXPECT_EQ(captures->getPointFor(below)->position.y, -40.0f);
    EXPECT_EQ(captures->getPointFor(above)->position.y, 40.0f);
    EXPECT_FALSE(captures->registerShip(third)) << "every point is held";
    captures->unRegisterShip(above);
    EXPECT_TRUE(captures->registerShip(third));
    // The third ship is also nearest to the upper point, about 265 against 344, but by now that is
    // the only one free: the lower is still held.
    EXPECT_EQ(captures->getPointFor(third)->position.y, 40.0f);
}

// Taking a point: with none free a capture ship farther than 800 from its target closes in again;
// nearer it waits for a point.
TEST_F(LegacyCapture, WithNoFreePointBeyondEightHundredTheCaptureClosesInAgain)
{
    // The distances lie close on both sides of the limit, 799 and 801, and well away from it, 700
    // and 1500. Exactly 800 is not among them.
    const struct {
        float distance;
        int32_t state;
    } cases[] = {{700.0f, CaptureCommand::TakingPoint}, {799.0f, CaptureCommand::TakingPoint},
                 {801.0f, CaptureCommand::ClosingIn}, {1500.0f, CaptureCommand::ClosingIn}};
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        z += 20000.0f;
        Ship* target = prize(vector3(0, 0, z), true);
        // Its one point is taken.
        ASSERT_TRUE(target->getCaptureManager()->registerShip(ship("holder", "Lancer", 0, vector3(0, 500, z))));
        Squadron* capturers = make("capturer", "Lancer", 0, vector3(0, 0, z + c.distance));
        CaptureCommand* command = capture(capturers, target, Command::CO_Order);
        ASSERT_NE(command, nullptr);
        // The state is set by hand, so the single update below decides from TakingPoint at the
        // distance in the table. Flying there first would change the distance.
        command->m_State = CaptureCommand::TakingPoint;
        // Called directly and without a world tick, so the ships have not moved. The command
        // reports true in both outcomes: waiting and closing in again are both ways of going on.
        EXPECT_TRUE(command->update(0.1f));
        EXPECT_EQ(command->getState(), c.state);
    }
}

// Own and allied targets end the order without an event, while a ship with no capture manager ends
// it with one. The order is accepted as the active command in each case and has to give up within
// three ticks.
TEST_F(LegacyCapture, CaptureOrdersNamingOwnAlliedOrUncapturableShipsEndWithoutACrash)
{
    // Lancers cannot be captured here.
    m_lancer->captureData.reset();
    const struct {
        const char* name;
        const char* type;
        int32_t owner;
        int failures;
    } cases[] = {{"an own ship", "Bastion", 0, 0}, {"an allied ship", "Bastion", 1, 0},
                 {"a ship without a capture manager", "Lancer", 2, 1}};
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        z += 20000.0f;
        m_failures.count = 0;
        Ship* target = ship("target", c.type, c.owner, vector3(0, 0, z));
        // Spotted beforehand, so that the order does not go into a search for an unseen target
        // instead of meeting the case's own reason for ending.
        target->getVisibility().visualSpot(0);
        Squadron* capturers = make("capturer", "Lancer", 0, vector3(0, 0, z + 1000.0f));
        ASSERT_NE(capture(capturers, target, Command::CO_Order), nullptr);
        EXPECT_TRUE(tickUntil([&] { return !capturing(capturers); }, 3));
        EXPECT_EQ(m_failures.count, c.failures);
    }
}

// ---- The salvage command ----------------------------------------------------------------------

class LegacySalvage : public LegacyLatching {
protected:
    // Prepares both ends of a salvage: a point on the Lancer to take hold of, and a carrier that
    // will take the salvager in. The Lancer needs docking as well as salvage, since the tow is
    // flown under a DockCommand. No salvage record is set here.
    void SetUp() override
    {
        LegacyLatching::SetUp();
        m_lancer->abilities[AB_Salvage] = true;
        m_lancer->abilities[AB_Dock] = true;
        m_lancer->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        // Lancers can be salvaged at one point on their backs.
        m_lancer->salvageData = std::make_unique<SalvageManagerStatic>();
        LatchPointStatic::LatchPoint point;
        point.position = vector3(0.0f, 10.0f, 0.0f);
        point.heading = vector3(0.0f, 10.0f, 10.0f);
        point.left = vector3(10.0f, 10.0f, 0.0f);
        m_lancer->salvageData->m_latchPoints.push_back(point);
        // The carrier takes Lancers in by one plain path.
        m_bastion->abilities[AB_AcceptDocking] = true;
        ShipHoldStatic* hold = m_bastion->getShipHoldStatic();
        ASSERT_NE(hold, nullptr);
        // Clears the paths that came with the type, so the one added below is the only way in.
        hold->deleteDockPaths();
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, "", false, nullptr);
        // Names the family the path takes in; it is read from the Lancer's own data, so it follows
        // whatever that data holds.
        path->m_families.push_back(m_lancer->GetDockFamilyIndex());
        // Two points in a line ahead of the carrier, at z = 400 and then 150, so the way in runs
        // towards it. They have the indices 0 and 1.
        for (const vector3& at : {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)})
            path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, 10.0f, 100.0f, false, false));
        // Index 1 is the second and last point, at z = 150.
        path->m_releaseIndex = 1;
        hold->addDockPath(path);
    }
};

// Latching on and towing the squadron neither avoids nor collides with its prize; otherwise with
// everything as usual.
TEST_F(LegacySalvage, TheTargetIsLeftOutOfAvoidanceOnlyWhileLatchingOnOrTowing)
{
    Ship* prize = ship("prize", "Lancer", 2, vector3(0, 0, 0));
    Squadron* salvagers = make("salvager", "Lancer", 0, vector3(0, 0, 800));
    // Stands on its own and is neither given to the squadron nor updated; the test sets its state
    // and asks for the answers.
    SalvageCommand command(salvagers, prize->getEntID(), Command::CO_Order);
    const struct {
        int32_t state;
        bool leftOut;
    } cases[] = {{SalvageCommand::Start, false}, {SalvageCommand::Approaching, false},
                 {SalvageCommand::LatchingOn, true}, {SalvageCommand::Towing, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        command.m_State = c.state;
        EXPECT_EQ(command.getEntToNotAvoid(), c.leftOut ? prize : nullptr);
        EXPECT_EQ(command.getEntToNotCollideWith(), c.leftOut ? prize : nullptr);
    }
}

// A type without its salvage record approaches from its default distance.
TEST_F(LegacySalvage, ATypeWithoutItsRecordApproachesFromTwoHundred)
{
    Ship* prize = ship("prize", "Lancer", 2, vector3(0, 0, 0));
    Squadron* salvagers = make("salvager", "Lancer", 0, vector3(0, 0, 800));
    // Takes the type's record away to get the default. Each question is put to a newly made
    // command, so nothing an earlier one may have read can answer for it.
    m_lancer->setCommandData(LCOMMAND_Salvage, nullptr);
    EXPECT_EQ(SalvageCommand(salvagers, prize->getEntID(), Command::CO_Order).approachDistance(), 200.0f);
    auto* record = new SalvageCommandStaticInfo();
    record->m_approachDistance = 350.0f;
    m_lancer->setCommandData(LCOMMAND_Salvage, record);
    EXPECT_EQ(SalvageCommand(salvagers, prize->getEntID(), Command::CO_Order).approachDistance(), 350.0f);
}

// The salvager latches onto the prize's point, takes it in tow and docks with the carrier: the prize
// hangs from the salvager, carried wherever it flies.
TEST_F(LegacySalvage, ASalvagedShipIsTowedBehindItsSalvagerToTheCarrier)
{
    // Prize and salvager are at z = 0 and 800 and the carrier at -3000, so the tow has a long way
    // to go and there is room to watch it.
    Ship* carrier = ship("carrier", "Bastion", 0, vector3(0, 0, -3000));
    ASSERT_NE(carrier->getShipHold(), nullptr);
    Ship* prize = ship("prize", "Lancer", 2, vector3(0, 0, 0));
    ASSERT_NE(prize->getSalvageManager(), nullptr);
    Squadron* salvagers = make("salvager", "Lancer", 0, vector3(0, 0, 800));
    Ship* salvager = salvagers->getFirstShip();
    salvager->getShipController()->m_thrusterUsage = 1.0f;
    salvagers->orderSalvageCommand(prize->getEntID(), 0, Command::CO_Order);
    auto* command = dynamic_cast<SalvageCommand*>(salvagers->getActiveCommand());
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(tickUntil([&] { return command->getState() == SalvageCommand::LatchingOn; }, 4000));
    EXPECT_TRUE(prize->getSalvageManager()->latchPoints().isShipRegistered(salvager));
    // The prize is latched to the salvager, not the salvager to the prize: the one that flies is
    // the carrier of the latch, and that is why firstLatchedObject finds the prize on it.
    ASSERT_TRUE(tickUntil([&] { return prize->getWhatWeAreLatchedTo() == salvager; }, 4000));
    EXPECT_EQ(DockCommand::firstLatchedObject(salvager), prize);
    // The squadron is under another command from here on, so the pointer to the salvage command is
    // not read again.
    EXPECT_NE(dynamic_cast<DockCommand*>(salvagers->getActiveCommand()), nullptr) << "docking with the prize in tow";
    // Turns the offset between the two ships into the salvager's own frame. Measured in world
    // space it would change whenever the salvager turned, even with the prize hanging still.
    const vector3 hanging = mulTranspose(prize->getPosition() - salvager->getPosition(), salvager->getCoordSys());
    const vector3 start = salvager->getPosition();
    // The salvager has to get more than 200 away first; without that, an offset that stayed the
    // same could just mean that nothing had moved.
    ASSERT_TRUE(tickUntil([&] { return (salvager->getPosition() - start).length() > 200.0f; }, 4000));
    const vector3 now = mulTranspose(prize->getPosition() - salvager->getPosition(), salvager->getCoordSys());
    EXPECT_LT((now - hanging).length(), 1.0f) << "the prize follows its salvager";
}

// Three orders that cannot be carried out: a prize dead before the order, a Bastion, and the
// salvager itself. Each must leave the salvage command within three ticks, and in the first two
// the salvager is also checked to hold no latch.
TEST_F(LegacySalvage, SalvageOrdersNamingDeadUnsalvageableOrOwnShipsEndWithoutACrash)
{
    const struct {
        const char* name;
        const char* type;
        bool destroyed;
    } cases[] = {{"a destroyed ship", "Lancer", true}, {"a ship without salvage points", "Bastion", false}};
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        z += 20000.0f;
        Ship* prize = ship("prize", c.type, 2, vector3(0, 0, z));
        // Destroyed before the order is given, so the command starts with an id whose ship is
        // already dead.
        if (c.destroyed)
            prize->makeDead(Ent::RD_None, 0);
        Squadron* salvagers = make("salvager", "Lancer", 0, vector3(0, 0, z + 800.0f));
        salvagers->orderSalvageCommand(prize->getEntID(), 0, Command::CO_Order);
        EXPECT_TRUE(tickUntil([&] { return dynamic_cast<SalvageCommand*>(salvagers->getActiveCommand()) == nullptr; }, 3));
        EXPECT_FALSE(salvagers->getFirstShip()->isLatched());
    }
    // Its own first ship.
    Squadron* salvagers = make("salvager", "Lancer", 0, vector3(0, 0, -20000.0f));
    salvagers->orderSalvageCommand(salvagers->getFirstShip()->getEntID(), 0, Command::CO_Order);
    EXPECT_TRUE(tickUntil([&] { return dynamic_cast<SalvageCommand*>(salvagers->getActiveCommand()) == nullptr; }, 3));
}

}  // namespace
}  // namespace legacy_latching
