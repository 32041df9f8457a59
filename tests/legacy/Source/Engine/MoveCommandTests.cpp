// The legacy moves: to a point (the heading frame, the point passed first, the restricted move), to
// an object (its end when the object turns to the squadron, facing a fast object's travel), along
// waypoints (slowing, looping, walking backward, the attack move's halt, the final command), the
// squadron's order functions that make them, the target point's velocity, and each command's
// record saved, loaded and saved again. The flights are the program's own Lancers, read from
// legacy/data, over the universe's ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Source/Engine/StrikeGroupTreeKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_moves {
namespace {

// The step handed to update() when a test drives a command by hand. Flights run through TickUntil
// take the world's own tick instead.
constexpr float kStep = 0.1f;

// Compares row by row and names the row that is off. Each row is checked as it stands, so an
// unnormalized third row has to match in length as well as direction.
void ExpectRows(const matrix3& m, const vector3& a, const vector3& b, const vector3& c)
{
    for (int row = 0; row < 3; ++row) {
        const vector3 want = row == 0 ? a : row == 1 ? b : c;
        EXPECT_NEAR(m.GetRow(row).x, want.x, 1e-6f) << "row " << row;
        EXPECT_NEAR(m.GetRow(row).y, want.y, 1e-6f) << "row " << row;
        EXPECT_NEAR(m.GetRow(row).z, want.z, 1e-6f) << "row " << row;
    }
}

TEST(LegacyMoveFrame, TheHeadingFramesRowsFallBackWhenACrossProductVanishesAndKeepTheHeadingAsGiven)
{
    // The expected rows follow heading x up for a, then a x heading for b, both normalized. For
    // (3, 0, 0) the first product is (0, 0, 3), so a is (0, 0, 1), and b comes out as (0, 1, 0). A
    // heading straight up makes the first product zero, so a falls back to (1, 0, 0). With no
    // heading both products vanish and b falls back to (0, 0, 1).
    const struct {
        const char* name;
        vector3 heading, a, b;
    } cases[] = {
        {"ahead", vector3(0.0f, 0.0f, 1.0f), vector3(-1.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f)},
        {"long, along x", vector3(3.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1.0f), vector3(0.0f, 1.0f, 0.0f)},
        {"straight up", vector3(0.0f, 2.0f, 0.0f), vector3(1.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1.0f)},
        {"none", vector3(0.0f, 0.0f, 0.0f), vector3(1.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The heading itself is the expected third row, so a heading of length 3 must come back
        // with length 3.
        ExpectRows(moveGoalFrame(c.heading), c.a, c.b, c.heading);
    }
}

// The program's Lancers over its own data and tuning (LegacyDataServices.h), in a universe of three
// players (0 and 1 allied).
class LegacyMoves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A global switch, so TearDown has to set it back to true. With it off, the closely placed
        // ships of these tests do not collide on their way.
        g_shipCollision = false;
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(3);
        // The tests change command data on this shared type, not on single ships, so a change
        // reaches all Lancers. It has to be made before the order that depends on it.
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        ASSERT_NE(m_lancer, nullptr);
        // The data's Lancer flies no waypoints; these do.
        m_lancer->setCommandData(LCOMMAND_WaypointMove, new WaypointMoveCommandStaticInfo());
    }
    void TearDown() override
    {
        // Ends the world while the services and the diagnostics it ran with are still alive, and
        // before collisions are switched on again.
        m_world.reset();
        g_shipCollision = true;
    }

    // A squadron of `ships` Lancers (0: a full one), 40 apart along x from `at`, awake.
    Squadron* Make(const char* name, int32_t owner, const vector3& at, uint32_t ships = 0)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(name, "Lancer", owner, ships);
        // The caller gets the null and has to assert on it, since a fatal assertion cannot be used
        // in a function that returns a value.
        if (squadron == nullptr)
            return nullptr;
        // The ships are placed one by one: with `at` at x = 3000, ship 0 stands at 3000 and ship 2
        // at 3080.
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            squadron->m_Ships[i]->setPosition(at + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        // Moving the ships does not by itself promise that their formation follows, so each
        // formation is put on its lead ship, unturned. Goals and distances measured from the
        // formation then start from the place asked for.
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        return squadron;
    }
    // Ticks until `done` holds, at most `ticks` of them; whether it held.
    bool TickUntil(const std::function<bool()>& done, int ticks)
    {
        // The condition is asked before each tick and once more after the last, so `ticks` of 2
        // can call it three times. Some conditions below also log or change the world, so they
        // must bear being called that often.
        for (int i = 0; i < ticks; ++i) {
            if (done())
                return true;
            m_world->tick();
        }
        return done();
    }
    static const FormationTargetInfo& Goal(const Squadron* squadron, size_t formation = 0)
    {
        // The index is not checked: the squadron must have more than `formation` formations.
        return squadron->getFormations()[formation]->getOriginalGoal();
    }
    static int32_t ActiveType(const Squadron* squadron)
    {
        // With no active command the answer is -1, so a comparison with a command type fails
        // cleanly where a null pointer would crash the test.
        return squadron->getActiveCommand() != nullptr ? squadron->getActiveCommand()->getCommandType() : -1;
    }
    // Reads the stored position and does not ask the point to work it out again, so it shows what
    // the command wrote into the goal.
    static vector3 GoalPoint(const Squadron* squadron) { return Goal(squadron).getDynamicPoint().m_Position; }

    // Members are built in this order: the save directory must exist before m_services takes its
    // path.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    SimKit::Diagnostics m_quiet;
    // Held by pointer because the world may be made only in SetUp, once the services have reported
    // ready.
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_lancer = nullptr;
};

// ----- Target points -----

// Where each kind of target point lies and how it is turned: a fixed point; an object's point with
// its offset in world axes or in the object's body axes (turning with the object); the object
// point made with a world offset; the point where a pursuer meets its target; and a squadron's
// lead ship with a world offset. A ship's point turns the point's own orientation with the ship.
TEST_F(LegacyMoves, EachKindOfTargetPointLiesWhereItsRuleSays)
{
    Squadron* carrier = Make("carrier", 0, vector3(100.0f, 0.0f, 0.0f), 1);
    Squadron* pursuer = Make("pursuer", 0, vector3(0.0f, 0.0f, -500.0f), 1);
    ASSERT_TRUE(carrier != nullptr && pursuer != nullptr);
    Ship* object = carrier->getFirstShip();
    // Turned a quarter round y: its body x axis is the world's -z.
    const matrix3 turned(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    object->setTransform(vector3(100.0f, 0.0f, 0.0f), turned);
    // A quarter turn round z, while the ship is turned round y. Turns about different axes do not
    // commute, so own * turned differs from turned * own and the test pins the order of the
    // product.
    const matrix3 own(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    const vector3 offset(10.0f, 0.0f, 0.0f);
    DynamicPoint fixed;
    fixed.UseVector(vector3(1.0f, 2.0f, 3.0f));
    DynamicPoint world;
    world.UseSpaceObject(object);
    world.m_Offset = offset;
    world.m_OffsetInBodySpace = false;
    DynamicPoint body;
    body.UseSpaceObject(object);
    body.m_Offset = offset;
    body.m_OffsetInBodySpace = true;
    DynamicPoint atWorld;
    // Set to true on purpose: the next call has to clear it, which is checked after the table.
    // Were it left set, the offset would follow the ship's body to (100, 0, -10) instead of (110,
    // 0, 0).
    atWorld.m_OffsetInBodySpace = true;
    atWorld.UseSpaceObjectAtWorldOffset(object, offset);
    DynamicPoint meet;
    // The expected place comes from the pursuer's own prediction further down, so this case pins
    // which prediction the point uses and not a number.
    meet.UseInterceptPoint(pursuer->getFirstShip(), object);
    DynamicPoint squad;
    squad.UseSquadron(carrier);
    squad.m_Offset = offset;
    squad.m_OffsetInBodySpace = false;
    const matrix3 withShip = own * turned;
    const struct {
        const char* what;
        DynamicPoint* point;
        vector3 position;
        const matrix3* orientation;  // null: the squadron's travel frame turns it
    } cases[] = {
        {"fixed", &fixed, vector3(1.0f, 2.0f, 3.0f), &own},
        {"object, world offset", &world, vector3(110.0f, 0.0f, 0.0f), &withShip},
        {"object, body offset", &body, vector3(100.0f, 0.0f, -10.0f), &withShip},
        {"object at a world offset", &atWorld, vector3(110.0f, 0.0f, 0.0f), &withShip},
        {"intercept", &meet, pursuer->getFirstShip()->predictIntersectionPointWithTarget(object), &own},
        {"squadron, world offset", &squad, carrier->getLeadShip()->getPosition() + offset, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The orientation is written after the point was set up, so invalidate() must follow it;
        // otherwise an answer worked out earlier could be the one compared.
        c.point->m_orientation = own;
        c.point->invalidate();
        // With an offset of 10 along x, world axes give 100 + 10 = 110 on x. In body axes the same
        // 10 runs along the world's -z, which leaves x at 100 and puts z at -10.
        const vector3 at = c.point->freshPosition();
        EXPECT_NEAR(at.x, c.position.x, 1e-3f);
        EXPECT_NEAR(at.y, c.position.y, 1e-3f);
        EXPECT_NEAR(at.z, c.position.z, 1e-3f);
        if (c.orientation != nullptr) {
            const matrix3 m = c.point->freshMatrix();
            for (int r = 0; r < 3; ++r)
                EXPECT_LT((m.GetRow(r) - c.orientation->GetRow(r)).length(), 1e-4f) << "row " << r;
        }
    }
    EXPECT_FALSE(atWorld.m_OffsetInBodySpace);
    EXPECT_TRUE(squad.getSquadron() == carrier);
    // The core position leaves the offset out: it is the lead ship's place itself, 10 short of the
    // point's own position on x.
    EXPECT_TRUE(squad.getCorePosition() == carrier->getLeadShip()->getPosition());
    // A point on an object that is gone keeps its last answer.
    DynamicPoint gone;
    // There is no earlier object here, so the only thing to hold is that two reads in a row agree.
    gone.UseSpaceObject(nullptr);
    vector3 kept = gone.freshPosition();
    EXPECT_TRUE(kept == gone.freshPosition());
}

// ----- Moves to a point -----

TEST_F(LegacyMoves, AMoveWithAHeadingGivesEveryFormationTheDestinationAndTheHeadingsFrame)
{
    Squadron* squadron = Make("wing", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    // The ships are regrouped before the order, so the single formation counted after the first
    // step is the move's doing.
    squadron->FormFormations(2);
    const vector3 heading(0.0f, 0.0f, -2.0f);
    squadron->orderMoveCommand(vector3(0.0f, 0.0f, 800.0f), heading, 0, false, Command::CO_Order);
    ASSERT_EQ(ActiveType(squadron), LCOMMAND_Move);
    // Ordering only makes the command active. The goal is read after this first update, which
    // hands it to the formation.
    squadron->updateCommand(kStep);
    // The move forms one formation and gives it the target.
    ASSERT_EQ(squadron->getFormations().size(), 1u);
    const FormationTargetInfo& goal = Goal(squadron);
    EXPECT_TRUE(goal.getMatchGoalHeading());
    EXPECT_TRUE(goal.getDoPathFinding());
    EXPECT_TRUE(goal.getMoveInfinitelyClose());
    EXPECT_EQ(goal.getDynamicPoint().m_Position.z, 800.0f);
    // Heading (0, 0, -2) x up is (2, 0, 0), normalized to (1, 0, 0); that crossed with the heading
    // gives (0, 1, 0). The third row keeps the heading's length of 2.
    ExpectRows(goal.getDynamicPoint().m_orientation, vector3(1.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f), heading);
    // State 1 means the goal has been handed out and the flight is under way.
    EXPECT_EQ(static_cast<MoveCommand*>(squadron->getActiveCommand())->m_moveState, 1);
}

TEST_F(LegacyMoves, APointPassedFirstIsFlownWithoutTheHeadingThenTheDestinationWithIt)
{
    Squadron* squadron = Make("wing", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    // The two points differ only in x, 0 against 300, so the goal's x alone tells which leg is
    // being flown.
    const vector3 via(0.0f, 0.0f, 300.0f), destination(300.0f, 0.0f, 300.0f);
    squadron->orderMoveCommand(via, destination, vector3(1.0f, 0.0f, 0.0f), 0, false, Command::CO_Order);
    auto* move = dynamic_cast<MoveCommand*>(squadron->getActiveCommand());
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(move->m_useSubDestination);
    // The command answers with the final destination even while the point to pass is still ahead.
    EXPECT_EQ(move->getDestinationDtrm().x, destination.x);
    squadron->updateCommand(kStep);
    EXPECT_EQ(GoalPoint(squadron).z, via.z);
    EXPECT_EQ(GoalPoint(squadron).x, via.x);
    EXPECT_FALSE(Goal(squadron).getMatchGoalHeading());
    // Here the world's ticks drive the flight, since the ships have to come to the first point
    // before the goal changes.
    ASSERT_TRUE(TickUntil([&] { return GoalPoint(squadron).x == destination.x; }, 3000))
        << "the squadron never flew on from the point passed first";
    EXPECT_TRUE(Goal(squadron).getMatchGoalHeading());
    // The point is passed once: the flag is cleared when the second leg begins, and the same
    // command object flies both legs.
    EXPECT_FALSE(move->m_useSubDestination);
    EXPECT_EQ(squadron->getActiveCommand(), move);
}

TEST_F(LegacyMoves, ARestrictedMoveIgnoresThePointToPassAndStripsTheOtherCommandAbilities)
{
    const struct {
        const char* name;
        bool restricted;
    } cases[] = {{"free", false}, {"restricted", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put into the type before the squadron is made and ordered, because the order already
        // decides whether the point to pass is kept.
        m_lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo(c.restricted));
        // The second squadron starts 2000 further along z, clear of the first, which is still in
        // the world.
        Squadron* squadron = Make(c.name, 0, vector3(0.0f, 0.0f, c.restricted ? 2000.0f : 0.0f));
        ASSERT_NE(squadron, nullptr);
        StrikeGroup& group = *new StrikeGroup(*StrikeGroupTreeKit::read("strikegroup = { Name = 'Only' }"), "Only");
        group.addSquadron(squadron);
        // The point to pass lies at z = 50 and the destination at z = 900, so the goal's z after
        // one step shows whether the point was dropped.
        squadron->orderMoveCommand(vector3(0.0f, 0.0f, 50.0f), vector3(0.0f, 0.0f, 900.0f), vector3(0.0f, 0.0f, 1.0f),
                                   0, false, Command::CO_Order);
        auto* move = dynamic_cast<MoveCommand*>(squadron->getActiveCommand());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->m_useSubDestination, !c.restricted);
        squadron->updateCommand(kStep);
        const auto* ship = static_cast<const Ship*>(squadron->m_Ships[0]);
        // Both abilities are read after the first update. Even AB_Move goes away under a
        // restricted move, so the player cannot simply order the ships elsewhere.
        EXPECT_EQ(ship->isAbilityAble(AB_Move), !c.restricted);
        EXPECT_EQ(ship->isAbilityAble(AB_Dock), !c.restricted);
        EXPECT_EQ(GoalPoint(squadron).z, c.restricted ? 900.0f : 50.0f);
        EXPECT_EQ(squadron->getStrikeGroup(), c.restricted ? nullptr : &group) << "a restricted move leaves the group";
        // Breaks the link from the squadron to the group by hand before the next case makes its
        // own group with the same name.
        squadron->unsetStrikeGroupPointer(&group);
    }
}

TEST_F(LegacyMoves, AMoveEndsWhenTheFormationsMoveEndsAndASquadronWithoutShipsEndsAtOnce)
{
    Squadron* squadron = Make("wing", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    // Built on the stack and never given to the squadron, so the test can read what update()
    // returns: true while the move goes on, false once it has ended.
    MoveCommand lone(squadron, vector3(0.0f, 0.0f, 10.0f), Command::CO_Internal);
    EXPECT_TRUE(lone.update(kStep));
    // Takes the formation's command away, which is what the move reads as having arrived; no
    // distance is measured here.
    squadron->getFormations().front()->Idle();
    EXPECT_FALSE(lone.update(kStep)) << "a move whose formation has no command left has arrived";
    MoveCommand none(nullptr, vector3::zero, Command::CO_Internal);
    EXPECT_FALSE(none.update(kStep));
    // A state the command does not know also counts as ended.
    lone.m_moveState = 7;
    EXPECT_FALSE(lone.update(kStep));
}

// ----- Moves to an object -----

TEST_F(LegacyMoves, AMoveToAnObjectEndsWithItsFormationStoppedOnceTheObjectTurnsToTheSquadron)
{
    const struct {
        const char* name;
        int kind;  // 0 nothing, 1 not avoiding one of ours, 2 parading round one of ours, 3 round another
        bool ends;
    } cases[] = {{"busy elsewhere", 0, false}, {"docks with us", 1, true}, {"parades round us", 2, true},
                 {"parades round another", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes new squadrons, so a command given to the other side in one case cannot
        // end the move in the next.
        Squadron* us = Make("us", 0, vector3(0.0f, 0.0f, 0.0f));
        Squadron* them = Make("them", 1, vector3(0.0f, 0.0f, 600.0f));
        Squadron* other = Make("other", 1, vector3(0.0f, 500.0f, 600.0f));
        ASSERT_TRUE(us && them && other);
        Ent* ours = us->m_Ships[0];
        Ent* target = them->m_Ships[0];
        // The offset is in world axes: with the target at z = 600 and an offset of -100 the move
        // heads for z = 500.
        MoveToEntCommand move(us, target->getEntID(), vector3(0.0f, 0.0f, -100.0f), Command::CO_Internal);
        // The first update only sends the formation off. The target has to turn to us after that,
        // so that the second update is the one that notices.
        ASSERT_TRUE(move.update(kStep));
        ASSERT_EQ(us->getFormations().front()->getFormationCommandType(), 0);
        if (c.kind == 1) {
            auto* theirs = new MoveCommand(them, vector3::zero, Command::CO_Internal);
            // Naming one of our ships as the one not to avoid is how a squadron coming to dock
            // with us is recognized.
            theirs->setEntToNotAvoid(ours->getEntID());
            them->addCommand(theirs);
        } else if (c.kind >= 2) {
            // In case 3 the parade goes round a ship of a third squadron, which must not be taken
            // for turning to us.
            Ent* centre = c.kind == 2 ? ours : other->m_Ships[0];
            them->addCommand(new ParadeCommand(them, centre->getEntID(), 0, Command::CO_Internal));
        }
        EXPECT_EQ(move.update(kStep), !c.ends);
        // A stopped formation holds where it is, without a route.
        EXPECT_EQ(Goal(us).getDoPathFinding(), !c.ends);
        // The destination is worked out from the target also after the move has ended. No world
        // tick runs in this test, so the target has not moved.
        EXPECT_EQ(move.getDestinationDtrm().z, target->getPosition().z - 100.0f);
    }
}

TEST_F(LegacyMoves, OnOneStepInEightTheSquadronFacesTheTravelOfATargetFasterThan20)
{
    // The speed that counts is the flattened one. (15, 40, 10) is about 44 long, but only about 18
    // without its climb, so it stays under 20. (10, 0, 12) is about 15.6. On its frame a slow
    // target still has its goal set anew, only without a facing.
    const struct {
        const char* name;
        vector3 velocity;
        uint32_t frameAfterSlot;  // frames after one where (id + frame) has its three low bits clear
        bool restationed, faces;
    } cases[] = {{"fast", vector3(30.0f, 7.0f, 0.0f), 0, true, true},
                 {"fast but climbing mostly", vector3(15.0f, 40.0f, 10.0f), 0, true, false},
                 {"fast, off its frame", vector3(30.0f, 0.0f, 0.0f), 3, false, false},
                 {"slow", vector3(10.0f, 0.0f, 12.0f), 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Squadron* us = Make("us", 0, vector3(0.0f, 0.0f, 0.0f));
        Squadron* them = Make("them", 1, vector3(0.0f, 0.0f, 600.0f), 1);
        ASSERT_TRUE(us && them);
        Ent* target = them->m_Ships[0];
        MoveToEntCommand move(us, target->getEntID(), vector3(50.0f, 0.0f, 0.0f), Command::CO_Internal);
        ASSERT_TRUE(move.update(kStep));
        // The first step asks for no heading, so a later match can only come from the step on the
        // chosen frame.
        EXPECT_FALSE(Goal(us).getMatchGoalHeading());
        target->setVelocity(c.velocity);
        // Taken before the second update, because the expected orientation is relative to the
        // target's attitude at that time.
        const matrix3 body = target->getCoordSys();
        // Picks a frame where the low three bits of id + frame are zero. With an id ending in 3
        // this is (8 - 3) + 16 = 21, and 3 + 21 = 24 is a multiple of 8. The outer mask turns the
        // 8 of an id ending in 0 back into 0. Three frames later the sum is 27, off the slot.
        m_world->u().m_frameCount = ((8u - (us->getID() & 7u)) & 7u) + 16u + c.frameAfterSlot;
        ASSERT_TRUE(move.update(kStep));
        const FormationTargetInfo& goal = Goal(us);
        EXPECT_EQ(goal.getMatchGoalHeading(), c.restationed);
        // Off its frame the command leaves the goal of the first step alone, so there is nothing
        // more to compare.
        if (!c.restationed)
            continue;
        EXPECT_EQ(goal.getDynamicPoint().m_Type, DynamicPoint::SpaceObject);
        EXPECT_FALSE(goal.getDynamicPoint().m_OffsetInBodySpace);
        EXPECT_EQ(goal.getDynamicPoint().m_velocity.y, c.velocity.y) << "the point carries the unflattened velocity";
        // Identity means no turn relative to the target, so the squadron takes the target's own
        // attitude.
        matrix3 want = matrix3::ident;
        if (c.faces) {
            // For (30, 7, 0) the flat travel is (30, 0, 0). Up x travel gives x = (0, 0, -1), and
            // travel x that gives y = (0, 1, 0). This x axis points the opposite way to the one
            // moveGoalFrame makes for the same heading, so the two frames cannot be swapped.
            vector3 flat = c.velocity;
            flat.y = 0.0f;
            vector3 x = cross(vector3(0.0f, 1.0f, 0.0f), flat);
            x.normalize();
            flat.normalize();
            const vector3 y = cross(flat, x);
            matrix3 heading;
            heading.PutVector3InRow(0, x);
            heading.PutVector3InRow(1, y);
            heading.PutVector3InRow(2, flat);
            // The point multiplies its orientation by the object's, so the target's attitude has
            // to be taken out first: heading * inverse * body is heading again. Transposing
            // inverts the matrix because it is a pure rotation.
            matrix3 inverse = body;
            inverse.Transpose();
            want = heading * inverse;
        }
        ExpectRows(goal.getDynamicPoint().m_orientation, want.GetRow(0), want.GetRow(1), want.GetRow(2));
    }
}

TEST_F(LegacyMoves, AMoveToAnObjectThatIsGoneEndsAndAnswersTheSquadronsPosition)
{
    Squadron* us = Make("us", 0, vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(us, nullptr);
    // A default EntID names no object, which stands in for a target that has gone.
    MoveToEntCommand move(us, EntID(), vector3(0.0f, 0.0f, 5.0f), Command::CO_Internal);
    EXPECT_FALSE(move.update(kStep));
    // The offset of 5 is not added: without a target the answer is the squadron's own place.
    EXPECT_EQ(move.getDestinationDtrm().x, us->getPositionDtrm().x);
    EXPECT_EQ(move.getDestinationDtrm().z, us->getPositionDtrm().z);
}

// ----- Waypoints -----

// Each point reached and the slow-down the flight to the next one was given, until the command
// ended or `points` were seen.
struct PathLog {
    std::vector<uint32_t> points;
    // Entry i belongs to points[i]; the two lists grow together.
    std::vector<bool> slowDowns;
    bool ended = false;
};

TEST_F(LegacyMoves, AWaypointPathSlowsOnlyAtTheLastPointOfAPathThatEndsLoopsWrapAndBackwardEndsAtZero)
{
    const std::vector<vector3> path = {vector3(0.0f, 0.0f, 200.0f), vector3(200.0f, 0.0f, 200.0f),
                                       vector3(200.0f, 0.0f, 0.0f)};
    // Looping from 1 runs 1, 2, then wraps to 0; looping backward from 0 wraps to 2. Backward
    // without a loop ends at point 0 and is not told to slow there. A start of 9 on three points
    // is clamped to 2, which is then the last point and slows.
    const struct {
        const char* name;
        bool forward, looped;
        uint32_t start;
        std::vector<uint32_t> points;
        std::vector<bool> slowDowns;
        bool ends;
    } cases[] = {
        {"forward", true, false, 0, {0, 1, 2}, {false, false, true}, true},
        {"looped", true, true, 1, {1, 2, 0, 1}, {false, false, false, false}, false},
        {"backward from 0", false, false, 0, {0}, {false}, true},
        {"backward looped", false, true, 0, {0, 2, 1}, {false, false, false}, false},
        {"start clamped to the last point", true, false, 9, {2}, {false}, true},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case flies 3000 further along x, because the squadrons of earlier cases stay in the
        // world and the looped ones keep flying.
        x += 3000.0f;
        std::vector<vector3> shifted;
        for (const vector3& p : path)
            shifted.push_back(p + vector3(x, 0.0f, 0.0f));
        Squadron* squadron = Make(c.name, 0, vector3(x, 0.0f, -100.0f), 1);
        ASSERT_NE(squadron, nullptr);
        ASSERT_TRUE(squadron->orderWaypointMoveCommand(0, shifted, c.forward, c.start, c.looped, false,
                                                       Command::CO_Order));
        auto* waypoints = dynamic_cast<WaypointMoveCommand*>(squadron->getActiveCommand());
        ASSERT_NE(waypoints, nullptr);
        PathLog log;
        const auto watch = [&] {
            // Has to come first: once the squadron has dropped the command, the pointer may only
            // be compared, not read.
            if (squadron->getActiveCommand() != waypoints) {
                log.ended = true;
                return true;
            }
            // Logged only in state 1, when the goal already belongs to m_current; earlier the
            // slow-down would be that of the previous leg. Comparing with the last entry keeps a
            // point from being logged again on each tick of its leg.
            if (waypoints->m_moveState == 1 && (log.points.empty() || log.points.back() != waypoints->m_current)) {
                log.points.push_back(waypoints->m_current);
                log.slowDowns.push_back(Goal(squadron).getSlowDownAtGoal());
            }
            // A looped path has no end, so it is watched until as many points were seen as the
            // case lists.
            return c.looped && log.points.size() >= c.points.size();
        };
        // The result is not needed, since log.ended tells an ended path from one that was stopped
        // or ran out of ticks.
        TickUntil(watch, 6000);
        EXPECT_EQ(log.points, c.points);
        EXPECT_EQ(log.slowDowns, c.slowDowns);
        EXPECT_EQ(log.ended, c.ends);
        if (c.ends) {
            EXPECT_EQ(ActiveType(squadron), LCOMMAND_Idle);
            // The path was flown: its formation ended within reach of its last point.
            const vector3 last = shifted[c.points.back()];
            // The limit is on the squared distance, so 10000 means within 100 of the point.
            EXPECT_LT((squadron->getFormations().front()->getPosition() - last).lengthSquared(), 10000.0f);
        }
    }
}

TEST_F(LegacyMoves, AFinalCommandGivenWithThePathWaitsForItsEndALaterOneReplacesItAtOnce)
{
    Squadron* squadron = Make("path", 0, vector3(3000.0f, 0.0f, 0.0f), 1);
    Squadron* other = Make("other", 0, vector3(-3000.0f, 0.0f, 0.0f), 1);
    ASSERT_TRUE(squadron && other);
    const std::vector<vector3> path = {vector3(3000.0f, 0.0f, 150.0f), vector3(3150.0f, 0.0f, 150.0f)};
    // Given with the path: the move waits inside it.
    ASSERT_TRUE(squadron->orderWaypointMoveCommand(0, path, true, 0, false, false, Command::CO_Order));
    auto* waypoints = static_cast<WaypointMoveCommand*>(squadron->getActiveCommand());
    const vector3 final(2500.0f, 0.0f, 0.0f);
    // Ordered before any update has run, while the path still accepts a command to carry out at
    // its end.
    squadron->orderMoveCommand(final, 0, false, Command::CO_Order);
    // No frustrated command: the move was taken into the path and not turned down.
    EXPECT_EQ(squadron->getFrustratedCommand(), nullptr);
    ASSERT_EQ(squadron->getActiveCommand(), waypoints);
    ASSERT_NE(waypoints->getFinalCommand(), nullptr);
    ASSERT_TRUE(TickUntil([&] { return ActiveType(squadron) != LCOMMAND_WaypointMove; }, 6000));
    ASSERT_EQ(ActiveType(squadron), LCOMMAND_Move);
    EXPECT_EQ(squadron->getActiveCommand()->getDestinationDtrm().x, final.x);
    // The final command took the path's place; the path itself is not parked behind it to be
    // resumed.
    EXPECT_EQ(squadron->getInactiveCommand(), nullptr);
    // A step after the path was given, a command replaces it at once. (A plain move would be
    // handed to the flying formation as a new destination instead.)
    ASSERT_TRUE(squadron->orderWaypointMoveCommand(0, path, true, 0, false, false, Command::CO_Order));
    // One step is enough to close the time in which a further order is kept as the final command.
    squadron->updateCommand(kStep);
    squadron->orderMoveToEntCommand(other->m_Ships[0]->getEntID(), vector3::zero, 0, Command::CO_Order);
    EXPECT_EQ(ActiveType(squadron), LCOMMAND_MoveToEnt);
    EXPECT_EQ(squadron->getFrustratedCommand(), nullptr);
}

TEST_F(LegacyMoves, TheOrderFunctionRefusesAnEmptyPathAndATypeThatFliesNoWaypoints)
{
    Squadron* squadron = Make("wing", 0, vector3::zero);
    ASSERT_NE(squadron, nullptr);
    const Command* before = squadron->getActiveCommand();
    EXPECT_FALSE(squadron->orderWaypointMoveCommand(0, {}, true, 0, false, false, Command::CO_Order));
    EXPECT_EQ(squadron->getActiveCommand(), before);
    // Without waypoint data on the type the order has to fail even with a usable path, so the next
    // call passes one point and not an empty list.
    m_lancer->setCommandData(LCOMMAND_WaypointMove, nullptr);
    EXPECT_FALSE(squadron->orderWaypointMoveCommand(0, {vector3::zero}, true, 0, false, false, Command::CO_Order));
    EXPECT_EQ(squadron->getActiveCommand(), before);
}

TEST_F(LegacyMoves, AnAttackMoveParksOnAScanFrameAttacksAndResumesAtItsPoint)
{
    Squadron* squadron = Make("raiders", 0, vector3(0.0f, 0.0f, 0.0f));
    // Player 2 is outside the alliance of 0 and 1. The enemy sits at z = 900, between the two
    // points of the path.
    Squadron* enemy = Make("enemy", 2, vector3(0.0f, 0.0f, 900.0f));
    ASSERT_TRUE(squadron && enemy);
    auto* ours = static_cast<Ship*>(squadron->m_Ships[0]);
    auto* theirs = static_cast<Ship*>(enemy->m_Ships[0]);
    const std::vector<vector3> path = {vector3(0.0f, 0.0f, 300.0f), vector3(0.0f, 0.0f, 1200.0f)};
    ASSERT_TRUE(squadron->orderWaypointMoveCommand(0, path, true, 0, false, true, Command::CO_Order));
    auto* waypoints = static_cast<WaypointMoveCommand*>(squadron->getActiveCommand());
    ASSERT_TRUE(waypoints->m_attackMove);
    // The number that staggers the scans between squadrons; it is checked against the frame on
    // which the path was parked.
    const uint32_t idNumber = static_cast<const Ship*>(squadron->m_Ships[0])->getEntID().getNumberPartOfID();
    uint32_t parkedOn = 0;
    // 99 is no index of this two-point path, so a value that was never set would stand out.
    uint32_t pointWhenParked = 99;
    ASSERT_TRUE(TickUntil(
        [&] {
            // Fired at from the first step on.
            if (waypoints->m_moveState == 1) {
                ours->addAttacker(theirs);
                // Only what the squadron's player sees may be attacked.
                theirs->getVisibility().visualSpot(0);
            }
            if (ActiveType(squadron) != LCOMMAND_Attack)
                return false;
            parkedOn = m_world->u().m_frameCount;
            pointWhenParked = waypoints->m_current;
            return true;
        },
        6000))
        << "the attack move never met the enemy";
    // The scan falls on frames where frame + id is a multiple of 30: with an id of 7 those are 23,
    // 53, 83 and so on.
    EXPECT_EQ((parkedOn + idNumber) % 30u, 0u) << "parked on frame " << parkedOn;
    EXPECT_EQ(squadron->getInactiveCommand(), waypoints);
    // Back in state 0, the path hands out its goal anew when it is taken up again; in state 1 it
    // would take the formation to be still on its way.
    EXPECT_EQ(waypoints->m_moveState, 0);
    // The attack gives way; the path goes on at the point it was flying to.
    squadron->setActiveCommand(nullptr);
    // This one update both brings the parked path back as the active command and sends the
    // formation to its point.
    squadron->updateCommand(kStep);
    EXPECT_EQ(squadron->getActiveCommand(), waypoints);
    EXPECT_EQ(waypoints->m_current, pointWhenParked);
    EXPECT_EQ(GoalPoint(squadron).z, path[pointWhenParked].z);
}

TEST_F(LegacyMoves, ASquadronThatCannotAttackFliesAnAttackMoveAsAPlainPath)
{
    m_lancer->setCommandData(LCOMMAND_Attack, nullptr);
    Squadron* squadron = Make("wing", 0, vector3::zero, 1);
    ASSERT_NE(squadron, nullptr);
    ASSERT_TRUE(squadron->orderWaypointMoveCommand(0, {vector3(0.0f, 0.0f, 100.0f)}, true, 0, false, true,
                                                   Command::CO_Order));
    // The order is accepted all the same; only the attack flag is dropped.
    EXPECT_FALSE(static_cast<WaypointMoveCommand*>(squadron->getActiveCommand())->m_attackMove);
}

// ----- The target point's velocity -----

TEST_F(LegacyMoves, APointsVelocityIsComputedOnceAFrameAndOnlyARigidBodyMovesIt)
{
    Squadron* them = Make("them", 1, vector3(0.0f, 0.0f, 600.0f), 1);
    ASSERT_NE(them, nullptr);
    Ent* ship = them->m_Ships[0];
    ship->setVelocity(vector3(5.0f, 0.0f, 0.0f));
    DynamicPoint point;
    point.UseSpaceObjectAtWorldOffset(ship, vector3::zero);
    // The frame count is set by hand because the cached answer is tied to it: 5 holds through
    // frame 40 although the ship now does 9, and frame 41 reads the 9.
    m_world->u().m_frameCount = 40;
    EXPECT_EQ(point.getVelocity().x, 5.0f);
    ship->setVelocity(vector3(9.0f, 0.0f, 0.0f));
    EXPECT_EQ(point.getVelocity().x, 5.0f) << "a second answer in the same frame is the first";
    m_world->u().m_frameCount = 41;
    EXPECT_EQ(point.getVelocity().x, 9.0f);
    // A fixed point answers its own velocity, and zero when forced.
    DynamicPoint fixed;
    fixed.UseVector(vector3::zero);
    fixed.m_velocity = vector3(0.0f, 3.0f, 0.0f);
    EXPECT_EQ(fixed.getVelocity().y, 3.0f);
    fixed.m_forceZeroVelocity = true;
    // The frame has not changed since the last answer, so without this the cached 3 could be given
    // again.
    fixed.invalidate();
    EXPECT_EQ(fixed.getVelocity().y, 0.0f);
}

// An object that moves without a rigid body.
class Drifter : public Ent {
public:
    Drifter() : Ent(EntType::Asteroid, "drifter", false) {}
    // Runs along x while the test's cached velocity runs along z, so the two cannot be mistaken
    // for each other.
    vector3 getVelocity() const override { return vector3(4.0f, 0.0f, 0.0f); }
    vector3 getVelocityOfBSPosition(const vector3&) const override { return getVelocity(); }
};

TEST(LegacyMoveVelocity, AnObjectWithoutARigidBodyKeepsThePointsCachedVelocity)
{
    SimKit::Diagnostics quiet;
    SimKit::World world;
    // Declared after the world, so it is destroyed before it.
    Drifter drifter;
    ASSERT_FALSE(drifter.HasRigidBody());
    ASSERT_EQ(drifter.getEntID().getEntPtr(), &drifter) << "the point must find the object";
    DynamicPoint point;
    // Set before the point is first asked, so it becomes the answer cached on frame 3.
    point.m_velocity = vector3(0.0f, 0.0f, 2.0f);
    point.UseVector(vector3::zero);
    world.u().m_frameCount = 3;
    EXPECT_EQ(point.getVelocity().z, 2.0f);
    point.UseSpaceObjectAtWorldOffset(&drifter, vector3::zero);
    // A new frame makes a fresh answer due. The object does move at (4, 0, 0), but without a rigid
    // body it is not asked, so (0, 0, 2) stays.
    world.u().m_frameCount = 4;
    EXPECT_EQ(point.getVelocity().z, 2.0f) << "the answer cached before stays";
    EXPECT_EQ(point.getVelocity().x, 0.0f);
}

// ----- Records -----

TEST(LegacyMoveRecords, EachMoveCommandLoadsWhatItSavedAndSavesTheSameBytesAgain)
{
    SimKit::Diagnostics quiet;
    {
        // Each command type has a round trip of its own, so the bytes compared belong to one
        // command.
        LegacySaveRoundTrip trip;
        auto* move = trip.keep(new MoveCommand(nullptr, vector3(1.0f, 2.0f, 3.0f), Command::CO_Script));
        // The fields are given values that a new command would not be expected to hold, so a field
        // left out of the record shows up after loading.
        move->m_moveState = 1;
        move->m_heading = vector3(0.0f, 0.5f, 0.5f);
        move->m_useHeading = true;
        move->m_subDestination = vector3(-4.0f, 0.0f, 8.0f);
        move->m_useSubDestination = true;
        LegacySaveRoundTrip::expectResavedTheSame<MoveCommand>(trip, [](MoveCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_Move);
            EXPECT_EQ(back.getCommandOrigin(), Command::CO_Script);
            EXPECT_EQ(back.m_destination.z, 3.0f);
            EXPECT_EQ(back.m_moveState, 1);
            EXPECT_EQ(back.m_heading.y, 0.5f);
            EXPECT_TRUE(back.m_useHeading && back.m_useSubDestination);
            EXPECT_EQ(back.m_subDestination.x, -4.0f);
        });
    }
    {
        LegacySaveRoundTrip trip;
        // No squadron and no target: the record has to be written and read back with both absent.
        auto* move = trip.keep(new MoveToEntCommand(nullptr, EntID(), vector3(0.0f, 9.0f, 0.0f), Command::CO_Order));
        move->m_State = 1;
        move->m_subDestination = vector3(7.0f, 0.0f, 0.0f);
        move->m_useSubDestination = true;
        LegacySaveRoundTrip::expectResavedTheSame<MoveToEntCommand>(trip, [](MoveToEntCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_MoveToEnt);
            EXPECT_EQ(back.m_State, 1);
            EXPECT_EQ(back.m_offsetInWorldSpace.y, 9.0f);
            EXPECT_EQ(back.m_subDestination.x, 7.0f);
            EXPECT_TRUE(back.m_useSubDestination);
        });
    }
    {
        LegacySaveRoundTrip trip;
        const std::vector<vector3> path = {vector3(1.0f, 0.0f, 0.0f), vector3(2.0f, 0.0f, 0.0f),
                                           vector3(3.0f, 0.0f, 0.0f)};
        // Made backward, looped and as an attack move, starting at point 2, so that direction,
        // loop and current point all differ from a plain forward path.
        auto* waypoints =
            trip.keep(new WaypointMoveCommand(nullptr, path, false, 2, true, true, EntID(), Command::CO_Order));
        waypoints->m_moveState = 1;
        LegacySaveRoundTrip::expectResavedTheSame<WaypointMoveCommand>(trip, [&](WaypointMoveCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_WaypointMove);
            EXPECT_EQ(back.m_path.size(), 3u);
            EXPECT_EQ(back.m_path[2].x, 3.0f);
            EXPECT_EQ(back.m_current, 2u);
            EXPECT_FALSE(back.m_forward);
            EXPECT_TRUE(back.m_looped);
            EXPECT_FALSE(back.m_attackMove) << "a command without a squadron cannot attack";
            EXPECT_EQ(back.m_moveState, 1);
            EXPECT_EQ(back.getFinalCommand(), nullptr);
            // A loaded command is past its first step: the window is closed.
            EXPECT_TRUE(back.canBeInterrupted(LCOMMAND_Move, nullptr));
        });
    }
}

}  // namespace
}  // namespace legacy_moves
