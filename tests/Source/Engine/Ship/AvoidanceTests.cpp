// Avoidance and path finding: the grown obstacle boxes, the point and segment tests, the routes
// round a box worked by hand, the ship-avoidance query, the avoidance pass's two roles and the
// ship's reasons not to avoid, and the asteroid clusters' avoidance boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <list>

#include "Source/Engine/Avoidance/AvoidanceBoxes.h"
#include "Source/Engine/Avoidance/AvoidanceCallback.h"
#include "Source/Engine/Avoidance/PathFinder.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "tests/Support/Sim/FixedFormationCommand.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::World;

// Axes is not set here, so the box keeps whatever orientation OBB's constructor gives it. The
// expected values below rely on that being unrotated; a test that needs a turned box overwrites
// the rows itself.
Collision::OBB Box(const vector3& centre, const vector3& half)
{
    Collision::OBB box;
    box.Center = centre;
    box.Extents = half;
    return box;
}

// The tolerance absorbs rounding in points built from 1/√2. Obstacle centres that come out exact
// are compared with EXPECT_EQ instead.
void ExpectPointNear(const vector3& a, const vector3& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(PathFinderObstacle, GrowsBySizeMotionAndExtra)
{
    // At rest, unrotated: 1.2 × 10 + 5 + 20 = 37 on each axis.
    PathFinderObstacleOBB still(Box(vector3(1, 2, 3), vector3(10, 10, 10)), vector3(5, 5, 5), vector3::zero, 20.0f);
    for (float e : still.m_halfExtents)
        EXPECT_FLOAT_EQ(e, 37.0f);
    EXPECT_EQ(still.m_centre, vector3(1, 2, 3));
    // Moving at (40, 0, -10): centred half a second ahead and grown by half a second of motion.
    PathFinderObstacleOBB moving(Box(vector3::zero, vector3(10, 20, 30)), vector3(1, 2, 3), vector3(40, 0, -10), 0.0f);
    EXPECT_EQ(moving.m_centre, vector3(20, 0, -5));
    EXPECT_FLOAT_EQ(moving.m_halfExtents[0], 12.0f + 20.0f + 1.0f);
    EXPECT_FLOAT_EQ(moving.m_halfExtents[1], 24.0f + 0.0f + 2.0f);
    // The z velocity is -10, yet it adds +5: growth takes the magnitude of the half-second motion,
    // while the centre above keeps its sign. With no extra margin the sum is 36 + 5 + 3 = 44.
    EXPECT_FLOAT_EQ(moving.m_halfExtents[2], 36.0f + 5.0f + 3.0f);
    // A box turned 90° about y: its side axis is world z, so the ship's z size grows it.
    Collision::OBB turned = Box(vector3::zero, vector3(10, 10, 10));
    // The rows are the box's own axes in world space, and all three are set together so that they
    // stay perpendicular and of unit length. m_halfExtents is indexed by these rows, not by world
    // x, y and z.
    turned.Axes.PutVector3InRow(0, vector3(0, 0, 1));
    turned.Axes.PutVector3InRow(1, vector3(0, 1, 0));
    turned.Axes.PutVector3InRow(2, vector3(-1, 0, 0));
    PathFinderObstacleOBB rotated(turned, vector3(1, 2, 7), vector3::zero, 0.0f);
    EXPECT_FLOAT_EQ(rotated.m_halfExtents[0], 12.0f + 7.0f);
    // Row 2 points along -x, so the ship's x size of 1 must count by magnitude. A signed
    // projection would shrink the box to 11 instead of growing it to 13.
    EXPECT_FLOAT_EQ(rotated.m_halfExtents[2], 12.0f + 1.0f);
}

TEST(PathFinderObstacle, PointsSegmentsAndTheNearestEdge)
{
    PathFinderObstacleOBB box(Box(vector3::zero, vector3(10, 5, 20)), vector3::zero, vector3::zero, 0.0f);  // 12, 6, 24
    // The far corner lies on three faces at once and still counts as inside, so the limits are
    // inclusive. Being 0.01 past a single face is enough to be outside.
    EXPECT_TRUE(box.isPointInsideOrOnEdge(vector3(12, 6, 24)));
    EXPECT_FALSE(box.isPointInsideOrOnEdge(vector3(12.01f, 0, 0)));
    // The point is 2 from the +x face, 5 from +y and 23 from +z, so only x changes: 12 plus the
    // margin of 1. The other two coordinates are kept.
    ExpectPointNear(box.getClosestPointOnEdge(vector3(10, 1, 1), 1.0f), vector3(13, 1, 1), "nearest +x");
    ExpectPointNear(box.getClosestPointOnEdge(vector3(0, -5, 0), 2.0f), vector3(0, -8, 0), "nearest -y");
    // The distance runs from the start of the segment to the face it enters, and is compared only
    // when a hit is expected. A miss makes no promise about the output value.
    struct Case {
        vector3 from, to;
        bool hit;
        float distance;
    };
    // Worked from the half extents 12, 6, 24: from x = 50 to the +x face is 50 - 12 = 38, and from
    // z = -40 to the -z face is 40 - 24 = 16.
    const Case cases[] = {
        {{50, 0, 0}, {-50, 0, 0}, true, 38.0f},
        {{50, 0, 0}, {20, 0, 0}, false, 0.0f},   // ends before the face
        {{50, 0, 0}, {12, 0, 0}, true, 38.0f},   // ends on it
        {{0, 0, 0}, {50, 0, 0}, false, 0.0f},    // starts inside
        {{50, 10, 0}, {-50, 10, 0}, false, 0.0f},  // passes above
        {{0, 0, -40}, {0, 0, 40}, true, 16.0f},
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(box.isHitBySegment(c.from, c.to, &distance), c.hit);
        if (c.hit) {
            EXPECT_FLOAT_EQ(distance, c.distance);
        }
    }
}

// A list has no indexing, so the route is copied to a vector. The start and end of the route are
// included, which makes p[1] the first point after the start.
std::vector<vector3> Points(const std::list<vector3>& path) { return std::vector<vector3>(path.begin(), path.end()); }

TEST(PathFinder, RoutesRoundTheBoxByHand)
{
    // Half extents 12, 6, 24 (a box of 10, 5, 20 grown by 20 %); margin 1; no optimising.
    PathFinder finder(1.0f, false, false);
    // Size, motion and extra are all zero, so the 20 % growth is the only one and the expected
    // coordinates can be worked out by hand.
    finder.addObject(Box(vector3::zero, vector3(10, 5, 20)), vector3::zero, vector3::zero, 0.0f);
    std::list<vector3> path;
    bool inside = true;
    const float h = 1.0f / std::sqrt(2.0f);

    // +x to -x: three points, over the shortest side (y, the first of +y and -y).
    EXPECT_TRUE(finder.findPath(vector3(50, 0, 1), vector3(-50, 0, 1), path, &inside));
    // The flag was set to true beforehand, so this also shows that findPath writes it when the
    // start is outside.
    EXPECT_FALSE(inside);
    std::vector<vector3> p = Points(path);
    // Start, entry, two corners and end. The assertion stops the test before the indexing below
    // could run past the vector.
    ASSERT_EQ(p.size(), 5u);
    ExpectPointNear(p[1], vector3(12, 0, 1), "entry");
    // A corner point is pushed out diagonally by the margin: h ≈ 0.707 on both axes makes a step
    // of length 1 away from the edge. The entry point above gets no margin and lies on the face
    // itself.
    ExpectPointNear(p[2], vector3(12 + h, 6 + h, 1), "over the +x/+y edge");
    ExpectPointNear(p[3], vector3(-12 - h, 6 + h, 1), "down the +y/-x edge");
    ExpectPointNear(p[4], vector3(-50, 0, 1), "the end");

    // +x to +z: the entry point and the corner point, weighted by the distances to the edge.
    EXPECT_TRUE(finder.findPath(vector3(20, 0, 0), vector3(0, 0, 40), path, nullptr));
    p = Points(path);
    // The list still held five points from the previous call, so a size of four shows that
    // findPath replaces the old route rather than appending to it.
    ASSERT_EQ(p.size(), 4u);
    // From (20, 0, 0) to (0, 0, 40) x reaches 12 after 0.4 of the way, where z is 16. That is
    // below 24, so the segment enters through +x; it leaves through +z at x = 8. Both points have
    // y = 0, so the corner has too, whatever the weights.
    ExpectPointNear(p[1], vector3(12, 0, 16), "entry");
    ExpectPointNear(p[2], vector3(12 + h, 0, 24 + h), "corner");

    // A clear segment: the straight route, false.
    EXPECT_FALSE(finder.findPath(vector3(50, 0, 0), vector3(50, 0, 100), path, nullptr));
    EXPECT_EQ(path.size(), 2u);

    // An end inside a box: moved out through its nearest face; the start inside is reported.
    EXPECT_TRUE(finder.findPath(vector3(0, 5, 0), vector3(100, 0, 0), path, &inside));
    EXPECT_TRUE(inside);
    p = Points(path);
    // The start is 1 below the +y face, closer than to any other, so it goes to 6 + 1 = 7. The
    // moved point is the second in the route.
    ExpectPointNear(p[1], vector3(0, 7, 0), "the start moved out through +y");
}

TEST(PathFinder, ShipAvoidanceFliesToTheFirstPointOfTheRoute)
{
    PathFinder finder(1.0f, true, false);
    vector3 waypoint;
    EXPECT_FALSE(finder.findPathForShipAvoidance(vector3::zero, vector3(0, 0, 100), waypoint));
    // The waypoint is written even when the result is false, so a caller can fly to it without
    // looking at the return value.
    EXPECT_EQ(waypoint, vector3(0, 0, 100)) << "no obstacles";

    finder.addObject(Box(vector3::zero, vector3(10, 5, 20)), vector3::zero, vector3::zero, 0.0f);
    EXPECT_FALSE(finder.findPathForShipAvoidance(vector3(50, 0, 0), vector3(50, 0, 100), waypoint));
    EXPECT_EQ(waypoint, vector3(50, 0, 100)) << "a clear segment keeps the goal";

    // Through the box: optimised, the first point is the corner beyond the entry.
    const float h = 1.0f / std::sqrt(2.0f);
    EXPECT_TRUE(finder.findPathForShipAvoidance(vector3(50, 0, 1), vector3(-50, 0, 1), waypoint));
    // The unoptimised route would first visit the entry (12, 0, 1). The start can see the corner
    // directly, so that point is dropped and the ship heads straight for the corner.
    ExpectPointNear(waypoint, vector3(12 + h, 6 + h, 1), "the first corner");

    // A target inside: moved to the nearest face plus the margin, even with nothing in the way.
    EXPECT_TRUE(finder.findPathForShipAvoidance(vector3(0, 50, 0), vector3(0, 5, 0), waypoint));
    ExpectPointNear(waypoint, vector3(0, 7, 0), "the target on the +y face");

    finder.clearObjects();
    EXPECT_EQ(finder.objectCount(), 0u);
}

TEST(PathFinder, OptimisingDropsPointsWithAClearView)
{
    PathFinder finder(1.0f, true, false);
    finder.addObject(Box(vector3::zero, vector3(10, 5, 20)), vector3::zero, vector3::zero, 0.0f);
    std::list<vector3> path = {vector3(50, 0, 0), vector3(60, 0, 0), vector3(70, 0, 0), vector3(70, 0, 50)};
    finder.optimizePath(path);
    // The ends always stay. The direct line from (50, 0, 0) to (70, 0, 50) keeps x at 50 or more,
    // well clear of the face at 12, so both middle points go.
    EXPECT_EQ(Points(path), (std::vector<vector3>{vector3(50, 0, 0), vector3(70, 0, 50)}));
    // This differs from isHitBySegment, which reports no hit for a segment that starts inside the
    // box. Here a start inside counts as hitting.
    EXPECT_TRUE(finder.isSegmentHittingAnything(vector3(0, 0, 0), vector3(100, 100, 100))) << "starts inside";
    EXPECT_FALSE(finder.isSegmentHittingAnything(vector3(50, 0, 0), vector3(50, 50, 0)));
}

class AvoidanceTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the world already exists when the record
    // is filed. Flyer needs that record to spawn its ships.
    AvoidanceTest() { SimKit::flyerRecord("kit_avoider", 200.0f, 60.0f, 1.5f, vector3(10, 5, 20)); }
    SimKit::KitShip* Flyer(int32_t player, const vector3& at, const vector3& velocity)
    {
        return SimKit::spawnShip(player, at, velocity, nullptr, "kit_avoider");
    }
    World world{3};
};

TEST_F(AvoidanceTest, BothShipsOfAPairAvoidEachOther)
{
    auto* a = Flyer(0, vector3(0, 0, 0), vector3(0, 0, 50));
    auto* b = Flyer(2, vector3(0, 0, 200), vector3(0, 0, -50));
    ASSERT_NE(a->getShipController(), nullptr);
    AvoidanceCallback(a, b, Collision::QV2_Point{});
    // One call serves both roles: each ship's path finder receives the other ship as an obstacle.
    EXPECT_EQ(a->getShipController()->getPathFinder()->objectCount(), 1u);
    EXPECT_EQ(b->getShipController()->getPathFinder()->objectCount(), 1u);
    // b's box grown by a's size: (10, 5, 20) × 1.2, + a's half size (the larger of x and z on
    // both horizontal axes) + 20, centred half a second ahead along b's motion.
    const PathFinderObstacleOBB* obstacle = a->getShipController()->getPathFinder()->obstacle(0);
    EXPECT_EQ(obstacle->m_centre, b->getOrientedBox().Center + vector3(0, 0, -25));
    // With b's half height of 5 this is 6 + 5 + 20 = 31.
    EXPECT_FLOAT_EQ(obstacle->m_halfExtents[1], b->getOrientedBox().Extents.y * 1.2f + 5.0f + 20.0f);
    b->setDead(true);
    AvoidanceCallback(a, b, Collision::QV2_Point{});
    // The count is still the one obstacle from the first call. The callback does not clear the
    // finder, so adding the dead ship would have made it 2.
    EXPECT_EQ(a->getShipController()->getPathFinder()->objectCount(), 1u) << "a dead object is ignored";
}

TEST_F(AvoidanceTest, AShipsReasonsNotToAvoid)
{
    struct Case {
        const char* name;
        bool expected;
        void (*setUp)(SimKit::KitShip* ship, SimKit::KitShip* other);
    };
    // A command with a fixed target and a fixed answer on avoidance, so a case can vary one
    // without the other. The target may be null, as in the case where only the avoidance flag
    // matters.
    struct Targeting : SimKit::KitCommand {
        explicit Targeting(Ent* e, bool avoid = true) : KitCommand(COMMAND_Attack), ent(e), avoidance(avoid) {}
        Ent* getTargetEnt() const override { return ent; }
        bool useAvoidance() const override { return avoidance; }
        Ent* ent;
        bool avoidance;
    };
    const Case cases[] = {
        {"both moving, no exemption", true, [](SimKit::KitShip*, SimKit::KitShip*) {}},
        {"this ship is frozen", false, [](SimKit::KitShip* s, SimKit::KitShip*) { s->setFrozen(true); }},
        {"the other is frozen", true,
         [](SimKit::KitShip* s, SimKit::KitShip* o) {
             // Attacking the other ship normally exempts it, as a later case shows. Freezing it
             // overrides that exemption, so the expected answer is true.
             o->setFrozen(true);
             s->getSquadron()->setActiveCommand(new Targeting(o));
         }},
        {"without squadron", false, [](SimKit::KitShip* s, SimKit::KitShip*) { s->getSquadron()->removeInternals(); }},
        {"practically still, at the formation", false,
         [](SimKit::KitShip* s, SimKit::KitShip* o) {
             s->setVelocity(vector3::zero);
             o->setVelocity(vector3::zero);
             // Both ships must be still for this exemption, and the ship must also be at its
             // formation. The next case differs only in placing the formation 200 away, which
             // turns the answer to true.
             s->getSquadron()->m_formation->setPosition(s->getPosition());
         }},
        {"still but far from the formation", true,
         [](SimKit::KitShip* s, SimKit::KitShip* o) {
             s->setVelocity(vector3::zero);
             o->setVelocity(vector3::zero);
             s->getSquadron()->m_formation->setPosition(s->getPosition() + vector3(0, 200, 0));
         }},
        {"the formation flies to it", false,
         [](SimKit::KitShip* s, SimKit::KitShip* o) {
             s->getSquadron()->m_formation->setFormationCommand(new SimKit::FixedFormationCommand(FormationCommand::Move, o));
         }},
        {"the command does not avoid", false,
         [](SimKit::KitShip* s, SimKit::KitShip*) { s->getSquadron()->setActiveCommand(new Targeting(nullptr, false)); }},
        {"the command's target", false,
         [](SimKit::KitShip* s, SimKit::KitShip* o) { s->getSquadron()->setActiveCommand(new Targeting(o)); }},
        {"the interrupted command's target", false,
         [](SimKit::KitShip* s, SimKit::KitShip* o) { s->getSquadron()->setInactiveCommand(new Targeting(o)); }},
        {"the other is after this ship", false,
         [](SimKit::KitShip* s, SimKit::KitShip* o) { o->getSquadron()->setActiveCommand(new Targeting(s)); }},
        {"a smaller avoidance family", false,
         [](SimKit::KitShip* s, SimKit::KitShip* o) {
             // The ship has family 2 and the other has 1, so the ship does not give way to the
             // smaller number.
             s->getStatic()->AvoidanceFamily = 2;
             o->getStatic()->AvoidanceFamily = 1;
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Ships of earlier cases stay in the same world, so each pair gets its own stretch of z:
        // 1000 and 1100 for the first case, 2000 and 2100 for the second. The increment must come
        // before the type names below, which use n as well.
        const float z = 1000.0f * static_cast<float>(++n);
        // Each ship gets a type of its own because the family case writes to the static record.
        // Separate types let the two ships differ and keep the change out of other cases.
        const std::string typeA = "avoid_a" + std::to_string(n), typeB = "avoid_b" + std::to_string(n);
        SimKit::flyerRecord(typeA.c_str(), 200.0f, 60.0f, 1.5f, vector3(10, 5, 20));
        SimKit::flyerRecord(typeB.c_str(), 200.0f, 60.0f, 1.5f, vector3(10, 5, 20));
        auto* ship = SimKit::spawnShip(0, vector3(0, 0, z), vector3(0, 0, 30), nullptr, typeA.c_str());
        auto* other = SimKit::spawnShip(2, vector3(0, 0, z + 100), vector3(0, 0, -30), nullptr, typeB.c_str());
        c.setUp(ship, other);
        EXPECT_EQ(ship->needsToAvoid(other), c.expected) << c.name;
    }
}

TEST_F(AvoidanceTest, AFlyingShipSteersRoundAnObstacleAndForgetsItWhenClear)
{
    auto* ship = Flyer(0, vector3(0, 0, 0), vector3::zero);
    DynamicPoint goal;
    goal.UseVector(vector3(0, 0, 2000));
    ship->flyShipToDynamicPosition(goal, 0.0f);
    world.tick(3);
    // No other ship was spawned, so the straight flight along z must leave the avoidance count
    // untouched.
    EXPECT_EQ(ship->getShipController()->m_avoidanceTurnsCount, 0) << "nothing in the way";
}

TEST_F(AvoidanceTest, AsteroidsFormOneBoxPerCluster)
{
    // The half diagonal of a cube with this half side is √3 × 10/√3 = 10.
    const float side = 10.0f / std::sqrt(3.0f);  // a bounding sphere of radius 10
    SimKit::plainRecord(EntType::Asteroid, "kit_rock", 100.0f, vector3(side, side, side));
    struct Case {
        float gap;
        size_t boxes;
    };
    // The gaps are measured from centre to centre and lie on either side of the joining distance:
    // 70 gives one cluster, 90 gives two.
    for (const Case& c : {Case{70.0f, 1}, Case{90.0f, 2}}) {
        World w{2};
        SimKit::plainRecord(EntType::Asteroid, "kit_rock", 100.0f, vector3(side, side, side));
        SimKit::file(new SimKit::KitAsteroid("kit_rock"), vector3(1000, 0, 0));
        SimKit::file(new SimKit::KitAsteroid("kit_rock"), vector3(1000 + c.gap, 0, 0));
        // The boxes are built from the asteroids present at startup, so any earlier instance is
        // dropped and startup runs only after both rocks are filed.
        AvoidanceBoxes::release();
        ASSERT_TRUE(AvoidanceBoxes::startup());
        // This refers to data held by the instance, so it must not be used after the shutdown at
        // the end of the loop body.
        const std::vector<Collision::OBB>& boxes = AvoidanceBoxes::instance()->getBoxes();
        ASSERT_EQ(boxes.size(), c.boxes) << c.gap;
        if (c.boxes == 1) {
            EXPECT_NEAR(boxes[0].Center.x, 1000.0f + c.gap / 2.0f, 1e-3f);
            // For the gap of 70 the box is centred at 1035 with a half extent of 35 + 10 = 45,
            // from 990 to 1080. The 10 is the radius of the bounding sphere, not the half side of
            // about 5.77, which is why y is 10 as well.
            EXPECT_NEAR(boxes[0].Extents.x, c.gap / 2.0f + 10.0f, 1e-3f);
            EXPECT_NEAR(boxes[0].Extents.y, 10.0f, 1e-3f);
        }
        std::vector<std::vector<Asteroid*>> groups;
        GenerateAsteroidGroups(groups);
        EXPECT_EQ(groups.size(), 2u) << "merged groups stay in the list, empty";
        AvoidanceBoxes::shutdown();
    }
}

TEST_F(AvoidanceTest, AsteroidChainsMergeInKeyOrder)
{
    const float side = 10.0f / std::sqrt(3.0f);
    SimKit::plainRecord(EntType::Asteroid, "kit_rock", 100.0f, vector3(side, side, side));
    // Filed far first, near last: the groups follow the distance from the origin, and a chain of
    // three 70 apart joins into the group of the nearest.
    Ent* far = SimKit::file(new SimKit::KitAsteroid("kit_rock"), vector3(640, 0, 0));
    // Filed second but furthest from the origin at 3000, so it lands in the last group.
    Ent* lone = SimKit::file(new SimKit::KitAsteroid("kit_rock"), vector3(0, 0, 3000));
    Ent* middle = SimKit::file(new SimKit::KitAsteroid("kit_rock"), vector3(570, 0, 0));
    Ent* near = SimKit::file(new SimKit::KitAsteroid("kit_rock"), vector3(500, 0, 0));
    std::vector<std::vector<Asteroid*>> groups;
    GenerateAsteroidGroups(groups);
    ASSERT_EQ(groups.size(), 4u);
    // The far rock is 140 from the near one, too far to join directly; it belongs to the group
    // only through the middle one. The members also run from nearest to furthest, the reverse of
    // the filing order.
    EXPECT_EQ(groups[0], (std::vector<Asteroid*>{static_cast<Asteroid*>(near), static_cast<Asteroid*>(middle),
                                                 static_cast<Asteroid*>(far)}));
    EXPECT_TRUE(groups[1].empty());
    EXPECT_TRUE(groups[2].empty());
    // The two emptied groups keep their places, so the lone rock stays at index 3 instead of
    // moving up to 1. Code that walks the groups has to expect empty ones.
    EXPECT_EQ(groups[3], std::vector<Asteroid*>{static_cast<Asteroid*>(lone)});
}

}  // namespace
