// The formation path finder's choice of obstacles, seen in the routes it plans (a route round an
// obstacle has more than its two ends): no obstacles without an avoidance family, ships of lower
// priority and the formation's own ship and the objects its commands do not avoid never obstacles,
// small formations round asteroids and large ones round the avoidance boxes instead, and the reach
// rule for obstacles too far off worked by hand.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "Source/Engine/Avoidance/AvoidanceBoxes.h"
#include "Source/Engine/Avoidance/PathFinder.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/FixedFormationCommand.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

class FormationPathFinderTest : public ::testing::Test {
protected:
    FormationPathFinderTest()
    {
        FamilyList& avoidance = FamilyListMgr::instance()->avoidanceFamily;
        if (avoidance.GetFamilyIndex("Fighter", false, true) < 0) {
            // Priorities 1 to 4; the avoidance boxes belong to "SmallRock" (3).
            int priority = 1;
            for (const char* name : {"Fighter", "Frigate", "SmallRock", "Capital"})
                avoidance.AddFamily(name).numParam = priority++;
        }
        FormationPathFinder::resetAvoidanceBoxPriority();
        AvoidanceBoxes::release();
    }
    ~FormationPathFinderTest() override { AvoidanceBoxes::release(); }

    // Moves the object and its boxes.
    static void Place(Ent* object, const vector3& at)
    {
        object->setPosition(at);
        object->UpdateBoundingVolumes();
    }
    // Far off the route and beyond its reach.
    static void Away(Ent* object) { Place(object, vector3(0, 5000, 0)); }
    static int Family(const char* name)
    {
        return FamilyListMgr::instance()->avoidanceFamily.GetFamilyIndex(name, false, true);
    }
    // A ship of a type in the avoidance family, 40 × 20 × 80 in size.
    Ship* ShipOf(const char* family, const vector3& at, Squadron** squadron = nullptr)
    {
        const std::string type = std::string("pf_") + family;
        SimKit::KitSquadron* made = nullptr;
        Ship* ship = SimKit::spawnShip(0, at, vector3::zero, &made, type.c_str());
        ship->getStatic()->AvoidanceFamily = Family(family);
        Place(ship, at);
        if (squadron != nullptr)
            *squadron = made;
        return ship;
    }
    // The route of the formation of a ship of that family from the origin to (0, 0, 2000).
    size_t RoutePoints(Squadron* squadron, int family)
    {
        std::list<vector3> route;
        FormationPathFinder::findPath(30.0f, 30.0f, family, vector3::zero, vector3(0, 0, 2000), route,
                                      squadron->m_formation);
        EXPECT_EQ(FormationPathFinder::pathFinder().objectCount(), 0u) << "no obstacle is kept";
        return route.size();
    }

    SimKit::World world{1};
};

TEST_F(FormationPathFinderTest, WhichShipsAreAvoided)
{
    Squadron* own = nullptr;
    ShipOf("Frigate", vector3(0, 0, -500), &own);
    struct Case {
        const char* what;
        const char* family;  // of the ship in the way
        int formationFamily;
        bool avoided;
    };
    const Case cases[] = {
        {"a capital ship in the way", "Capital", Family("Frigate"), true},
        {"a ship of the same priority", "Frigate", Family("Frigate"), true},
        {"a fighter: lower priority", "Fighter", Family("Frigate"), false},
        {"no avoidance family", "Capital", -1, false},
    };
    for (const Case& c : cases) {
        Ship* blocker = ShipOf(c.family, vector3(0, 0, 1000));
        EXPECT_EQ(RoutePoints(own, c.formationFamily) > 2, c.avoided) << c.what;
        Away(blocker);
    }

    // The formation's own ship, and what its command does not avoid, are never obstacles.
    Ship* lead = own->getLeadShip();
    Place(lead, vector3(0, 0, 1000));
    EXPECT_EQ(RoutePoints(own, Family("Frigate")), 2u) << "its own ship";
    Place(lead, vector3(0, 0, -500));
    Ship* target = ShipOf("Capital", vector3(0, 0, 1000));
    own->m_formation->setFormationCommand(new SimKit::FixedFormationCommand(FormationCommand::Move, target));
    EXPECT_EQ(RoutePoints(own, Family("Frigate")), 2u) << "the command's own target";
    own->m_formation->setFormationCommand(nullptr);
    EXPECT_GT(RoutePoints(own, Family("Frigate")), 2u) << "without the command it is avoided";
    Away(target);
}

TEST_F(FormationPathFinderTest, SmallFormationsAvoidAsteroidsAndLargeOnesTheAvoidanceBoxes)
{
    Squadron* small = nullptr;
    Squadron* large = nullptr;
    ShipOf("Frigate", vector3(0, 0, -500), &small);
    ShipOf("Capital", vector3(500, 0, -500), &large);
    Ent* rock = SimKit::spawnOfType(EntType::Asteroid, vector3(0, 0, 1000));
    rock->getStatic()->AvoidanceFamily = Family("SmallRock");
    Place(rock, vector3(0, 0, 1000));
    EXPECT_GT(RoutePoints(small, Family("Frigate")), 2u) << "the asteroid is avoided";
    EXPECT_EQ(RoutePoints(large, Family("Capital")), 2u) << "a capital ship ignores it: no boxes yet";
    EXPECT_EQ(FormationPathFinder::avoidanceBoxPriority(), 3);

    AvoidanceBoxes::instance()->AddAvoidanceBox(Collision::OBB(vector3(-100, -100, 1400), vector3(100, 100, 1600)));
    EXPECT_GT(RoutePoints(large, Family("Capital")), 2u) << "the box is avoided";
    Away(rock);
    EXPECT_EQ(RoutePoints(small, Family("Frigate")), 2u) << "small formations ignore the boxes";
}

TEST_F(FormationPathFinderTest, ObstaclesBeyondReachAreLeftOut)
{
    // From the origin to (0, 0, 1000): an obstacle counts when 1000 exceeds its centre's distance
    // less its half-extents' length, the formation's size and one second of its velocity.
    struct Case {
        float centre;
        float half;  // the box's half extents are (half, 0, 0)
        float size;
        float speed;
        bool added;
    };
    const Case cases[] = {
        {1100.0f, 50.0f, 40.0f, 0.0f, false},  // 1010
        {1100.0f, 50.0f, 40.0f, 20.0f, true},  // 990
        {1100.0f, 50.0f, 60.0f, 0.0f, true},   // 990
        {1100.0f, 60.0f, 40.0f, 0.0f, false},  // 1000: not beyond
        {1100.0f, 70.0f, 40.0f, 0.0f, true},   // 990
        {300.0f, 10.0f, 10.0f, 0.0f, true},
    };
    PathFinder& finder = FormationPathFinder::pathFinder();
    for (const Case& c : cases) {
        finder.clearObjects();
        Collision::OBB box;
        box.Center = vector3(0, 0, c.centre);
        box.Extents = vector3(c.half, 0, 0);
        FormationPathFinder::addOBB(box, vector3(c.speed, 0, 0), vector3(30, 30, 30), c.size, vector3::zero,
                                    vector3(0, 0, 1000));
        EXPECT_EQ(finder.objectCount(), c.added ? 1u : 0u) << c.centre << " " << c.half << " " << c.size << " " << c.speed;
    }
    finder.clearObjects();
}

TEST_F(FormationPathFinderTest, AFormationWithoutALeadShipLeavesTheRouteAlone)
{
    Squadron* own = nullptr;
    ShipOf("Frigate", vector3::zero, &own);
    Formation* formation = own->m_formation;
    Ship* lead = own->m_ship;
    own->m_ship = nullptr;
    std::list<vector3> route{vector3(1, 2, 3)};
    FormationPathFinder::findPath(30.0f, 30.0f, Family("Frigate"), vector3::zero, vector3(0, 0, 100), route, formation);
    own->m_ship = lead;
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route.front(), vector3(1, 2, 3));
}

}  // namespace

// Round an obstacle the goals on the way are fixed points; the last goal still follows the
// target's object when it moves.
TEST_F(FormationPathFinderTest, TheLastGoalOfARouteFollowsTheTargetObject)
{
    Squadron* own = nullptr;
    ShipOf("Frigate", vector3(0, 0, -500), &own);
    Ship* blocker = ShipOf("Capital", vector3(0, 0, 1000));
    Ship* target = ShipOf("Fighter", vector3(0, 0, 2000));
    Formation* formation = own->m_formation;
    formation->setPosition(vector3(0, 0, -500));
    FlyToSpaceObject chase(target, vector3::zero);
    chase.setDoPathFinding(true);
    formation->flyTo(chase);
    std::vector<vector3> before;
    for (const FormationTargetInfo& goal : formation->getGoals())
        before.push_back(goal.getDynamicPoint().getPosition());
    ASSERT_GT(before.size(), 1u) << "round the capital ship";
    EXPECT_EQ(before.back(), vector3(0, 0, 2000));

    Place(target, vector3(300, 0, 2600));
    ++universe->m_frameCount;  // the points answer afresh on the next frame
    std::vector<vector3> after;
    for (const FormationTargetInfo& goal : formation->getGoals())
        after.push_back(goal.getDynamicPoint().getPosition());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i + 1 < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "goal " << i << " on the way stays where it was";
    EXPECT_EQ(after.back(), vector3(300, 0, 2600)) << "the last goal follows the object";
    Away(blocker);
    Away(target);
}

// A goal inside an obstacle: the route ends at the obstacle's edge, short of the goal. Flown to
// that end the route is done as far as it goes, but the goal is not reached, so the move command
// keeps running.
TEST_F(FormationPathFinderTest, TheMoveRunsOnWhenTheRouteEndsShortOfTheGoal)
{
    Squadron* own = nullptr;
    Ship* lead = ShipOf("Frigate", vector3(0, 0, -500), &own);
    Ship* blocker = ShipOf("Capital", vector3(0, 0, 2000));
    Formation* formation = own->m_formation;
    formation->setPosition(vector3(0, 0, -500));
    FlyToPoint goal(vector3(0, 0, 2000));
    goal.setDoPathFinding(true);
    formation->Move(goal);
    formation->update(0.05f);
    ASSERT_FALSE(formation->getGoals().empty());
    const vector3 end = formation->getGoals().back().getDynamicPoint().getPosition();
    EXPECT_GT((end - vector3(0, 0, 2000)).length(), 10.0f) << "the route ends outside the capital ship";
    // Ship and body at the route's end, tick after tick (the body put there as its flight would,
    // without re-aiming its target): the route is used up, the goal never met.
    for (int tick = 0; tick < 10; ++tick) {
        lead->setPosition(end);
        formation->EntRigidBody::setPosition(end);
        formation->update(0.05f);
    }
    EXPECT_TRUE(formation->finishedPathAsFarAsItGoes(100.0f));
    EXPECT_FALSE(formation->finishedMovementGoals());
    ASSERT_NE(formation->getFormationCommand(), nullptr) << "the move keeps running";
    EXPECT_EQ(formation->getFormationCommand()->getType(), FormationCommand::Move);
    Away(blocker);
}
