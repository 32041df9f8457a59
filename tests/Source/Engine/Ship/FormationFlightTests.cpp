// A formation's flight: keeping a route for a repeated target, planning again on time and after
// being pulled back, moving the body without flying it back, speed caps in strike groups and the
// answer to "finished movement goals".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestSupport.h"

namespace {

class FormationFlightTest : public ::testing::Test {
protected:
    FormationFlightTest()
    {
        ShipStatic* type = SquadronKit::AbleType("FLIGHT_SHIP");
        type->strikeGroupSpeed = 100.0f;
        type->controllerType = "Ship";
        StrikeGroupFormationManager::getInstance()->addFormation("FlightWall");
    }
    Squadron* Spawn(const vector3& at) { return SquadronKit::Spawn("FLIGHT_SHIP", 0, at); }
    static FlyToPoint Point(const vector3& at, bool pathFinding)
    {
        FlyToPoint target(at);
        target.setDoPathFinding(pathFinding);
        return target;
    }
    // Ticks the formation alone for `seconds` in steps of `dt`, calling `each` after every step.
    template <typename Fn>
    static void Fly(Formation* formation, float seconds, float dt, Fn each)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            formation->update(dt);
            each();
        }
    }
    SimKit::World world{2};
};

// The same target again within 2 seconds keeps the route (and its age); after 2 seconds it is
// planned anew.
TEST_F(FormationFlightTest, ARepeatedTargetKeepsTheRouteForTwoSeconds)
{
    Formation* formation = Spawn(vector3::zero)->m_formation;
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(formation->getGoalAge(), -1.0f) << "never flown";
    formation->flyTo(Point(vector3(0, 0, 5000), false));
    EXPECT_EQ(formation->getGoalAge(), 0.0f);
    EXPECT_EQ(formation->getGoals().size(), 1u);
    EXPECT_TRUE(formation->hasNewGoal());
    Fly(formation, 1.0f, 0.25f, [] {});
    EXPECT_FLOAT_EQ(formation->getGoalAge(), 1.0f);
    formation->flyTo(Point(vector3(0, 0, 5000), false));
    EXPECT_FLOAT_EQ(formation->getGoalAge(), 1.0f) << "equal and young: kept";
    formation->flyTo(Point(vector3(0, 0, 5001), false));
    EXPECT_EQ(formation->getGoalAge(), 0.0f) << "another target: planned";
    Fly(formation, 2.0f, 0.25f, [] {});
    formation->flyTo(Point(vector3(0, 0, 5001), false));
    EXPECT_EQ(formation->getGoalAge(), 0.0f) << "two seconds old: planned again";
}

// With path finding, the route is planned again every RecalcPathTime (2 s) of flight; a pull back
// to the ship asks for it on the next tick.
TEST_F(FormationFlightTest, RoutesArePlannedAgainOnTimeAndAfterAPullBack)
{
    Formation* formation = Spawn(vector3::zero)->m_formation;
    formation->flyTo(Point(vector3(0, 0, 20000), true));
    int replans = 0;
    float last = formation->getGoalAge();
    Fly(formation, 5.0f, 0.25f, [&] {
        if (formation->getGoalAge() < last)
            ++replans;
        last = formation->getGoalAge();
    });
    EXPECT_EQ(replans, 2) << "at just past 2 s and just past 4 s";
    formation->reposition(true);
    EXPECT_FLOAT_EQ(formation->getPathRecalculateTime(), 2.0f) << "due at the next tick";
    // Without path finding nothing is planned again.
    formation->flyTo(Point(vector3(0, 0, -20000), false));
    replans = 0;
    last = formation->getGoalAge();
    Fly(formation, 5.0f, 0.25f, [&] {
        if (formation->getGoalAge() < last)
            ++replans;
        last = formation->getGoalAge();
    });
    EXPECT_EQ(replans, 0);
}

// Turning the body by a matrix leaves the last target's orientation; by a quaternion it re-aims
// it. Moving it re-aims the target's place (the body never flies back).
TEST_F(FormationFlightTest, MovingTheBodyReaimsItsGoal)
{
    Formation* formation = Spawn(vector3::zero)->m_formation;
    formation->stop();
    const matrix3 before = formation->getOriginalGoal().getDynamicPoint().getMatrix();
    // A quarter turn about y: heading (1, 0, 0).
    const matrix3 turned(0, 0, -1, 0, 1, 0, 1, 0, 0);
    formation->setCoordSys(turned);
    EXPECT_EQ(formation->getOriginalGoal().getDynamicPoint().getMatrix(), before) << "matrix: left as it was";
    EXPECT_EQ(formation->getController()->m_goal.getMatrix(), turned) << "the controller's goal turns along";
    formation->setCoordSys(quat::FromMatrix3(turned));
    const matrix3 aimed = formation->getOriginalGoal().getDynamicPoint().getMatrix();
    EXPECT_NEAR(aimed.GetRow(2).x, 1.0f, 1e-5f) << "quaternion: re-aimed";
    formation->setPosition(vector3(100, 0, 0));
    EXPECT_EQ(formation->getOriginalGoal().getDynamicPoint().getPosition(), vector3(100, 0, 0));
    EXPECT_TRUE(formation->finishedMovementGoals());
}

// A squadron placed as a level or a carrier's hold places it, and never given a flight, keeps its
// ship's controller holding at that place, never at its default goal (the world's origin, which
// idle ships of a level flew to). Its first flight takes over.
TEST_F(FormationFlightTest, AFormationNeverFlownHoldsItsShipWherePlaced)
{
    const vector3 placed(800, 0, -300);
    const matrix3 facing(0, 0, -1, 0, 1, 0, 1, 0, 0);
    Squadron* squadron = Spawn(vector3::zero);
    Formation* formation = squadron->m_formation;
    formation->setPositionAndOrientation(placed, facing);
    formation->setShipsToInitialPositions();
    ASSERT_EQ(formation->getGoalAge(), -1.0f) << "never flown";
    const ShipController* controller = squadron->m_ship->getShipController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getGoal().getPosition(), placed);
    const vector3 heading = controller->getGoal().getMatrix().GetRow(2);
    EXPECT_NEAR(heading.x, 1.0f, 1e-5f) << "facing as placed";
    formation->update(0.1f);
    EXPECT_EQ(controller->getGoal().getPosition(), placed) << "a tick without a flight leaves it";
    // Flown, the ship keeps its station at the body (moved here by hand: the body's physics is
    // not part of its update).
    formation->flyTo(Point(vector3(800, 0, 5000), false));
    formation->setPosition(placed + vector3(0, 0, 10));
    formation->update(0.1f);
    EXPECT_EQ(controller->getGoal().getPosition(), placed + vector3(0, 0, 10)) << "the first flight takes over";
}

// A ship more than one second of its top speed away from the body pulls the body to itself.
TEST_F(FormationFlightTest, ADriftingShipPullsTheBodyBack)
{
    Squadron* squadron = Spawn(vector3::zero);
    Formation* formation = squadron->m_formation;
    const float top = squadron->m_ship->getShipController()->m_mainEngineMaxSpeed;
    ASSERT_GT(top, 0.0f);
    squadron->m_ship->setPosition(vector3(0, 0, 0.5f * top));
    formation->update(0.1f);
    EXPECT_LT(formation->getPosition().z, 0.25f * top) << "within one second: the body stays";
    squadron->m_ship->setPosition(vector3(0, 0, 3.0f * top));
    formation->update(0.1f);
    EXPECT_NEAR(formation->getPosition().z, 3.0f * top, 0.05f * top) << "pulled to the ship";
}

// "Finished movement goals": not while a goal waits to be taken up, not far from the target,
// yes once there.
TEST_F(FormationFlightTest, FinishedMovementGoalsAnswersFromTheGoals)
{
    Formation* formation = Spawn(vector3::zero)->m_formation;
    formation->flyTo(Point(vector3(0, 0, 4000), false));
    EXPECT_FALSE(formation->finishedMovementGoals()) << "a new goal waits";
    formation->update(0.1f);
    EXPECT_FALSE(formation->hasNewGoal());
    EXPECT_FALSE(formation->finishedMovementGoals()) << "far from it";
    EXPECT_TRUE(formation->finishedMovementGoals(false, 4100.0f * 4100.0f)) << "within a wide radius";
    formation->flyTo(Point(formation->getPosition(), false));
    formation->update(0.1f);
    EXPECT_TRUE(formation->getGoals().empty()) << "reached at once: the goal is used up";
    EXPECT_FALSE(formation->finishedMovementGoals()) << "the next goal is looked for on the next tick";
    formation->update(0.1f);
    EXPECT_TRUE(formation->finishedMovementGoals()) << "already there";
}

// In a strike group the leader flies at the group's fraction of its speed; a follower gets no cap.
TEST_F(FormationFlightTest, OnlyTheLeaderIsCapped)
{
    Squadron* a = Spawn(vector3::zero);
    Squadron* b = Spawn(vector3(300, 0, 0));
    auto* group = new StrikeGroup;
    group->setFormationName("FlightWall");
    universe->addStrikeGroup(group);
    group->groupDefault(group->addMember(a, -1, 0));
    group->groupDefault(group->addMember(b, -1, 0));
    group->flushLayout();
    Squadron* leader = group->isLeader(a) ? a : b;
    Squadron* follower = leader == a ? b : a;
    ASSERT_NE(follower->getLeadingMember(nullptr), nullptr);
    leader->m_formation->update(0.1f);
    follower->m_formation->update(0.1f);
    const float fraction = group->getMaxSpeedFraction(leader);
    const FormationController* led = leader->m_formation->getController();
    EXPECT_EQ(led->m_useMaxSpeed, fraction != 0.0f);
    EXPECT_FLOAT_EQ(led->m_maxSpeed, fraction * 0.6f * leader->m_ship->getMainEngineMaxSpeed());
    EXPECT_FALSE(follower->m_formation->getController()->m_useMaxSpeed);
    EXPECT_EQ(follower->m_formation->getController()->m_maxSpeed, 0.0f);
}

// A strike-group leader publishes its body's state into its member record when it updates; a
// follower flying on it (flag 0x2000) takes its station from what is published: this tick's when
// the leader updated first, else the last tick's.
TEST_F(FormationFlightTest, LeadersPublishAndFollowersReadByUpdateOrder)
{
    SquadronKit::AbleType("FLIGHT_SHIP")->agileFlight = true;
    StrikeGroupFormationManager* formations = StrikeGroupFormationManager::getInstance();
    formations->addFormation("FlightSwarm");
    formations->getSGFormation(static_cast<uint32_t>(formations->getSGFormationByName("FlightSwarm")))->m_layoutMode =
        SGLayout_Sphere;
    Squadron* a = Spawn(vector3::zero);
    Squadron* b = Spawn(vector3(300, 0, 0));
    auto* group = new StrikeGroup;
    group->setFormationName("FlightSwarm");
    universe->addStrikeGroup(group);
    group->groupDefault(group->addMember(a, -1, 0));
    group->groupDefault(group->addMember(b, -1, 0));
    group->flushLayout();
    Squadron* leader = group->isLeader(a) ? a : b;
    Squadron* follower = leader == a ? b : a;
    ASSERT_NE(follower->getFollowingMember(nullptr), nullptr) << "the follower flies on the leader (0x2000)";
    for (Squadron* squadron : {leader, follower})
        squadron->m_formation->flyTo(Point(squadron->m_formation->getPosition(), false));
    const StrikeGroupMember* published = leader->m_strikeGroupMember;
    const auto station = [&] {
        return published->leadPos + follower->m_strikeGroupOffset * published->leadRot;
    };
    const auto goal = [&] { return follower->m_ship->getShipController()->getGoal().m_Position; };

    leader->m_formation->update(0.05f);
    EXPECT_EQ(published->leadPos, leader->m_formation->getPosition()) << "published by the leader's update";
    EXPECT_NE(group->getMemberGroup(published)->flags & StrikeGroupGroup::LeadStateValid, 0);
    // The leader moves (ship and body); the follower updated first still reads the last tick's
    // state.
    leader->m_ship->setPosition(vector3(0, 0, 1000));
    leader->m_formation->setPosition(vector3(0, 0, 1000));
    const vector3 before = station();
    follower->m_formation->update(0.05f);
    EXPECT_EQ(goal(), before) << "last tick's state";
    leader->m_formation->update(0.05f);
    follower->m_formation->update(0.05f);
    EXPECT_NEAR(published->leadPos.z, 1000.0f, 1.0f);
    EXPECT_EQ(goal(), station()) << "this tick's state";
}

// A formation's extents are its ship type's model box, its width twice the ship's bounding radius;
// the squadron's exact extents are the formation's. Here the box runs from (-20, -5, -50) to
// (20, 15, 30): centre (0, 5, -10), half extents (20, 10, 40).
TEST_F(FormationFlightTest, ExtentsAreTheModelsBoxAndTheWidthTwiceTheRadius)
{
    ShipStatic* type = SquadronKit::AbleType("FLIGHT_BOX");
    type->model->hierarchy->getRoot()->box = Collision::OBB(vector3(-20, -5, -50), vector3(20, 15, 30));
    type->boundingSphere.Radius = 60.0f;
    Squadron* squadron = SquadronKit::Spawn("FLIGHT_BOX", 0, vector3(500, 0, 0));
    Formation* formation = squadron->m_formation;
    EXPECT_EQ(formation->getFormationExtents(), vector3(20, 10, 40));
    vector3 min;
    vector3 max;
    EXPECT_TRUE(formation->getExactFormationExtents(min, max));
    EXPECT_EQ(min, vector3(-20, -5, -50)) << "in the ship's own space, wherever it is";
    EXPECT_EQ(max, vector3(20, 15, 30));
    vector3 squadronMin;
    vector3 squadronMax;
    EXPECT_TRUE(squadron->getExactExtents(squadronMin, squadronMax));
    EXPECT_EQ(squadronMin, min);
    EXPECT_EQ(squadronMax, max);
    EXPECT_FLOAT_EQ(formation->getFormationWidth(), 2.0f * squadron->m_ship->getBoundingSphere().Radius);
    EXPECT_FLOAT_EQ(formation->getFormationWidth(), 120.0f);
}

// A command that turns its ships to a point (an attack style holding its place) hands the point to
// the controller each tick, which turns the body towards it near a goal of an object that orients
// ships; without one the controller has none.
TEST_F(FormationFlightTest, TheCommandsOrientationReachesTheController)
{
    class Facing : public FormationCommand {
    public:
        Facing(Formation* formation, bool facing) : FormationCommand(formation), m_facing(facing) {}
        int32_t update(float) override { return 0; }
        Type getType() const override { return Attack; }
        const char* saveToken() const override { return "Facing"; }
        bool getCommandOrientInfo(vector3& out) const override
        {
            out = vector3(300, 0, 900);
            return m_facing;
        }
        bool m_facing;
    };
    Formation* formation = Spawn(vector3::zero)->m_formation;
    formation->flyTo(Point(vector3(0, 0, 3000), false));
    for (bool facing : {true, false}) {
        formation->setFormationCommand(new Facing(formation, facing));
        formation->update(0.05f);
        EXPECT_EQ(formation->getController()->orientAt, facing);
        if (facing) {
            EXPECT_EQ(formation->getController()->orientTarget, vector3(300, 0, 900));
        }
    }
    formation->setFormationCommand(nullptr);
    formation->update(0.05f);
    EXPECT_FALSE(formation->getController()->orientAt) << "no command";
}

// A strike-group member whose attack-style movement is disabled keeps flying where it was sent:
// an attack order flies its last flight again after the new command has stopped it, and the
// attack styles' flights only give it their facing (the maximum angles off). A member that is not
// agile flies to its station in the group when it attacks; an agile one, or one outside a group,
// is left stopped for its style.
class FormationAttackFlightTest : public FormationFlightTest {
protected:
    FormationAttackFlightTest()
    {
        leader = Spawn(vector3::zero);
        member = Spawn(vector3(300, 0, 0));
        target = Spawn(vector3(0, 0, 5000));
        group = new StrikeGroup;
        group->setFormationName("FlightWall");
        universe->addStrikeGroup(group);
        group->groupDefault(group->addMember(leader, -1, 0));
        group->groupDefault(group->addMember(member, -1, 0));
        group->flushLayout();
        if (!group->isLeader(leader))
            std::swap(leader, member);
    }
    Selection Targets() const
    {
        Selection targets;
        targets.push_back(target->m_ship);
        return targets;
    }
    Squadron* leader = nullptr;
    Squadron* member = nullptr;
    Squadron* target = nullptr;
    StrikeGroup* group = nullptr;
};

TEST_F(FormationAttackFlightTest, AMemberThatMayNotMoveFliesOnAndTakesOnlyTheFacing)
{
    Formation* formation = member->m_formation;
    const vector3 sent(4000, 0, 0);
    // Following nothing, the move flies its own target.
    member->m_strikeGroupFollow = EntID();
    formation->Move(Point(sent, false));
    ASSERT_EQ(formation->getFlightTarget()->getDynamicPoint().getPosition(), sent);
    member->m_attackStyleMovementDisabled = true;
    formation->Attack(nullptr, Targets(), false);
    ASSERT_NE(formation->getFlightTarget(), nullptr);
    EXPECT_EQ(formation->getFlightTarget()->getDynamicPoint().getPosition(), sent) << "flies on";
    EXPECT_EQ(formation->getFormationCommand()->getType(), FormationCommand::Attack);

    member->m_strikeGroupFollow = leader->m_ship->getEntID();
    FlyToPoint style(vector3(0, 0, 9000));
    DynamicPoint look;
    look.UseSpaceObject(target->m_ship);
    style.setPointToTarget(look);
    style.setPointToTargetState(FormationTargetInfo::PTT_ShipsAndFormation);
    style.setAngleToTarget(0.25f);
    style.setEnforceMaxAngles(true);
    formation->attackStyleFlyTo(style);
    const FormationTargetInfo* flight = formation->getFlightTarget();
    EXPECT_EQ(flight->getDynamicPoint().getPosition(), sent) << "the style moves it nowhere";
    EXPECT_EQ(flight->getPointToTargetState(), FormationTargetInfo::PTT_ShipsAndFormation);
    EXPECT_EQ(flight->getPointToTarget().m_EntID, target->m_ship->getEntID());
    EXPECT_EQ(flight->getAngleToTarget(), 0.25f);
    EXPECT_FALSE(flight->getEnforceMaxAngles());

    member->m_attackStyleMovementDisabled = false;
    formation->attackStyleFlyTo(style);
    EXPECT_EQ(formation->getFlightTarget()->getDynamicPoint().getPosition(), vector3(0, 0, 9000)) << "free to move";
}

TEST_F(FormationAttackFlightTest, AMemberThatIsNotAgileTakesItsStationToAttack)
{
    struct Case {
        const char* what;
        bool agile;
        bool follows;
        bool station;
    };
    const Case cases[] = {{"not agile, following", false, true, true},
                          {"agile", true, true, false},
                          {"following nothing", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Formation* formation = member->m_formation;
        member->m_attackStyleMovementDisabled = false;
        member->m_strikeGroupAgile = c.agile;
        member->m_strikeGroupFollow = c.follows ? leader->m_ship->getEntID() : EntID();
        member->m_strikeGroupOffset = vector3(100, 0, -50);
        formation->Move(Point(vector3(4000, 0, 0), false));
        formation->Attack(nullptr, Targets(), false);
        const FormationTargetInfo* flight = formation->getFlightTarget();
        ASSERT_NE(flight, nullptr);
        if (c.station) {
            EXPECT_EQ(flight->getDynamicPoint().m_Type, DynamicPoint::SquadronPoint);
            EXPECT_EQ(flight->getDynamicPoint().getSquadron(), leader);
            EXPECT_EQ(flight->getDynamicPoint().m_Offset, vector3(100, 0, -50));
            EXPECT_TRUE(flight->getMatchGoalHeading());
        } else {
            EXPECT_EQ(flight->getDynamicPoint().getPosition(), formation->getPosition()) << "stopped";
        }
    }
}

}  // namespace

// The formation runs its command after flying and deletes it once it reports done: a move ends
// when the formation arrives (not before, and not only when something replaces it).
TEST_F(FormationFlightTest, AMoveCommandEndsWhenTheFormationArrives)
{
    Formation* formation = Spawn(vector3::zero)->m_formation;
    ASSERT_NE(formation, nullptr);
    const vector3 target(0, 0, 400);
    formation->Move(Point(target, false));
    ASSERT_NE(formation->getFormationCommand(), nullptr);
    for (int tick = 1; tick <= 10; ++tick) {
        formation->update(0.05f);
        ASSERT_NE(formation->getFormationCommand(), nullptr) << "far from the target, tick " << tick;
    }
    // Ship and body put on the target: the goal is used up on the next tick, the arrival seen on
    // the one after.
    formation->getLeadShip()->setPosition(target);
    formation->setPosition(target);
    formation->update(0.05f);
    EXPECT_NE(formation->getFormationCommand(), nullptr) << "the goal used up, the next not yet looked for";
    formation->update(0.05f);
    EXPECT_EQ(formation->getFormationCommand(), nullptr) << "arrived: the command is done";
    formation->update(0.05f);
    EXPECT_EQ(formation->getFormationCommand(), nullptr);
}

// A rotation to the way an idle formation already faces has nothing to fly: the command is still
// there after its first update (the goal is taken up then) and gone after the second.
TEST_F(FormationFlightTest, ARotateOnAnIdleFormationEndsOnItsSecondUpdate)
{
    Formation* formation = Spawn(vector3::zero)->m_formation;
    ASSERT_NE(formation, nullptr);
    formation->Idle();
    const vector3 facing = formation->getCoordSys().GetRow(2);
    RotateToDirection turn(facing, formation->getPosition());
    turn.setMatchGoalHeading(true);
    formation->Move(turn);
    ASSERT_NE(formation->getFormationCommand(), nullptr);
    formation->update(0.05f);
    EXPECT_NE(formation->getFormationCommand(), nullptr) << "first update";
    formation->update(0.05f);
    EXPECT_EQ(formation->getFormationCommand(), nullptr) << "second update";
}

// A formation under way, its route planned, saved: loaded it flies on to the same target with the
// same goals, route age and re-planning clock, and saving it again gives the same bytes.
TEST_F(FormationFlightTest, AFormationInFlightSavedLoadedAndSavedAgain)
{
    QvTest::TempDir dir;
    const std::string file = dir / "formation.sav";
    uint32_t id = 0;
    std::string bytes;
    size_t goals = 0;
    float age = 0.0f;
    float replan = 0.0f;
    {
        Squadron* squadron = Spawn(vector3::zero);
        id = squadron->m_id;
        Formation* formation = squadron->m_formation;
        formation->flyTo(Point(vector3(0, 0, 20000), true));
        Fly(formation, 1.0f, 0.25f, [] {});
        goals = formation->getGoals().size();
        ASSERT_GT(goals, 0u);
        age = formation->getGoalAge();
        replan = formation->getPathRecalculateTime();
        bytes = SimKit::SavedUniverseBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Formation"));
    }
    ASSERT_NE(bytes.find("Formation"), std::string::npos);
    SimKit::World loaded(2);
    Universe::Shutdown();
    {
        SaveGameData load(file.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    Squadron* squadron = universe->findSquadron(id);
    ASSERT_NE(squadron, nullptr);
    Formation* formation = squadron->m_formation;
    ASSERT_NE(formation, nullptr);
    ASSERT_NE(formation->getFlightTarget(), nullptr);
    EXPECT_EQ(formation->getFlightTarget()->getDynamicPoint().getPosition(), vector3(0, 0, 20000));
    EXPECT_TRUE(formation->getFlightTarget()->getDoPathFinding());
    ASSERT_EQ(formation->getGoals().size(), goals);
    EXPECT_EQ(formation->getGoals().back().getDynamicPoint().getPosition(), vector3(0, 0, 20000));
    EXPECT_EQ(formation->getGoalAge(), age);
    EXPECT_EQ(formation->getPathRecalculateTime(), replan);
    EXPECT_TRUE(bytes == SimKit::SavedUniverseBytes()) << "the second save differs";
}
