// The universe's spatial queries (radius requests with their list order and filters, sphere
// queries, empty space) and its world bounds (defaults, clipping to the cylinder and along a move).
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ShipStatic.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

using SimKit::World;

class UniverseQueryTest : public ::testing::Test {
protected:
    World world{3};
    // Bound to the world's universe while the fixture is built. Members are initialised in
    // declaration order, so `world` has to stay above `u`.
    Universe& u = world.u();
};

// Keeps the selection's own order, so comparing the result with a vector checks the order of the
// answer as well as its members.
std::vector<uint32_t> Ids(const Selection& s)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < s.count(); ++i)
        ids.push_back(s[i]->getID());
    return ids;
}

// The objects stand at different distances along z, all but one within 1000 of the origin, and are
// filed in an order that differs from the expected answers. An answer sorted by distance or by
// creation would therefore fail.
TEST_F(UniverseQueryTest, RadiusRequestsWalkTheListsInTableOrderAndFilterByOwner)
{
    // Player 0 asks; player 1 is its ally (same team), player 2 its enemy; the asteroid has no
    // owner and so counts as an enemy.
    ASSERT_TRUE(Alliance::isAllied(0, 1));
    ASSERT_FALSE(Alliance::isAllied(0, 2));
    Ent* missile = SimKit::file(new SimKit::KitMissile("kit_missile", u.getPlayer(2), 2), vector3(0, 0, 30));
    SimKit::plainRecord(EntType::Missile, "kit_missile", 10.0f, vector3(1, 1, 3));
    Ent* asteroid = SimKit::spawnOfType(EntType::Asteroid, vector3(0, 0, 40));
    Ent* enemy = SimKit::spawnShip(2, vector3(0, 0, 50));
    Ent* own = SimKit::spawnShip(0, vector3(0, 0, 60));
    Ent* ally = SimKit::spawnShip(1, vector3(0, 0, 70));
    Ent* sleeper = SimKit::spawnShip(2, vector3(0, 0, 80));
    // Asleep, the ship is reached through list bit 0x2 instead of 0x1. That is why it comes after
    // every awake ship in the answers below, and why the last case finds it alone.
    u.anesthetizeEnt(sleeper);
    Ent* far = SimKit::spawnShip(2, vector3(0, 0, 5000));
    (void)far;

    Selection out;
    // A filter of 0 accepts no owner, so even with all seven list bits set the request returns
    // false and leaves the selection empty.
    EXPECT_FALSE(u.requestEntsWithinRadius(out, 0, 0x7f, vector3::zero, 1000.0f, 0, false));
    EXPECT_TRUE(out.empty());

    // One request: `filter` says whose objects count (0x1 the asker's, 0x2 the asker's and its
    // allies', 0x4 enemies'), `lists` has one bit for each list to walk, and `expected` is in the
    // order of the answer.
    struct Case {
        uint32_t filter;
        uint32_t lists;
        std::vector<Ent*> expected;
    };
    // In the third row the asteroid at 40 follows the sleeper at 80: the order comes from the
    // lists, not from the distance. The enemy at 5000 appears in no row, as the radius is 1000.
    const Case cases[] = {
        {0x1, 0x7f, {own}},
        {0x2, 0x7f, {own, ally}},
        {0x4, 0x7f, {enemy, sleeper, asteroid, missile}},
        {0x7, 0x7f, {enemy, own, ally, sleeper, asteroid, missile}},
        {0x7, 0x40 | 0x8, {asteroid, missile}},
        {0x4, 0x2, {sleeper}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> expected;
        for (Ent* e : c.expected)
            expected.push_back(e->getID());
        // `out` is not cleared between cases. Row one leaves {own} in it and row two expects {own,
        // ally}, so a request that appended to old contents would list `own` twice.
        EXPECT_EQ(u.requestEntsWithinRadius(out, c.filter, c.lists, vector3::zero, 1000.0f, 0, false), !expected.empty());
        EXPECT_EQ(Ids(out), expected) << "filter " << c.filter << " lists " << c.lists;
    }

    // The radius is strict: an object whose sphere centre lies exactly on it is left out.
    const float onEdge = (own->getBoundingSphere().Center - vector3::zero).length();
    // The distance is measured to the sphere's centre and the object's own size is not added. Part
    // of this ship lies inside the radius, yet it is left out until the radius grows by 0.01.
    u.requestEntsWithinRadius(out, 0x1, 0x1, vector3::zero, onEdge, 0, false);
    EXPECT_TRUE(out.empty());
    u.requestEntsWithinRadius(out, 0x1, 0x1, vector3::zero, onEdge + 0.01f, 0, false);
    EXPECT_EQ(out.count(), 1u);
}

// The same request is repeated while the player's view of one enemy improves step by step, so the
// visibility level alone accounts for the changed answer.
TEST_F(UniverseQueryTest, VisibleOnlyTakesEnemiesThePlayerFullySees)
{
    Ent* enemy = SimKit::spawnShip(2, vector3(0, 0, 50));
    Selection out;
    EXPECT_FALSE(u.requestEntsWithinRadius(out, 0x4, 0x1, vector3::zero, 1000.0f, 0, true));
    enemy->getVisibility().secondarySensorsSpot(0);
    EXPECT_FALSE(u.requestEntsWithinRadius(out, 0x4, 0x1, vector3::zero, 1000.0f, 0, true)) << "level 1 is not enough";
    enemy->getVisibility().visualSpot(0);
    EXPECT_TRUE(u.requestEntsWithinRadius(out, 0x4, 0x1, vector3::zero, 1000.0f, 0, true));
    // An asteroid has no owner: never a visible enemy.
    Ent* asteroid = SimKit::spawnOfType(EntType::Asteroid, vector3(0, 0, 40));
    // The asteroid gets the same visual spot that made the ship count, so its absence below comes
    // from the missing owner. Without the visible-only argument the 0x4 filter does take
    // asteroids.
    asteroid->getVisibility().visualSpot(0);
    u.requestEntsWithinRadius(out, 0x4, 0x8, vector3::zero, 1000.0f, 0, true);
    EXPECT_TRUE(out.empty());
}

// Two things must hold before a ship stops being an enemy: its capture flag is set, and the ship
// latched to it belongs to the requester's side. The test changes one at a time.
TEST_F(UniverseQueryTest, AShipBeingCapturedByTheRequesterOrAnAllyIsNoEnemy)
{
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "capturable", 1000.0f, vector3(20, 10, 40)));
    // The latch data goes into the ship type before a ship of that type is spawned. The assertion
    // further down checks that the prize did get a latch point manager.
    type->salCapData = std::make_unique<ShipStatic::LatchPointData>();
    SimKit::KitShip* prize = SimKit::spawnShip(2, vector3(0, 0, 50), vector3::zero, nullptr, "capturable");
    SimKit::KitShip* capturer = SimKit::spawnShip(1, vector3(0, 0, 100));
    // An enemy of player 0 too, but at 150 and so beyond the requests' radius of 100. It can latch
    // on later without turning up in the answers itself.
    SimKit::KitShip* stranger = SimKit::spawnShip(2, vector3(0, 0, 150));
    ASSERT_NE(prize->getLatchPointManager(), nullptr);
    // One latch point at the prize's centre.
    prize->getLatchPointManager()->setLatchPoints({LatchManager::LatchPoint{}});
    ASSERT_TRUE(prize->getLatchPointManager()->registerShip(capturer));
    Selection out;
    u.requestEntsWithinRadius(out, 0x4, 0x1, vector3::zero, 100.0f, 0, false);
    EXPECT_EQ(Ids(out), std::vector<uint32_t>{prize->getID()}) << "not being captured yet";
    // Set by hand, since no tick runs here to advance a capture. The request before this line
    // shows that being latched is not enough without the flag.
    prize->m_beingSalCap = true;
    u.requestEntsWithinRadius(out, 0x4, 0x1, vector3::zero, 100.0f, 0, false);
    EXPECT_TRUE(out.empty()) << "latched to an ally's ship";
    // The ally's ship leaves before the stranger registers, so the only latched ship is an enemy's
    // while the capture flag stays set.
    prize->getLatchPointManager()->unRegisterShip(capturer);
    ASSERT_TRUE(prize->getLatchPointManager()->registerShip(stranger));
    u.requestEntsWithinRadius(out, 0x4, 0x1, vector3::zero, 100.0f, 0, false);
    EXPECT_EQ(Ids(out), std::vector<uint32_t>{prize->getID()}) << "latched to an enemy's ship";
}

TEST_F(UniverseQueryTest, SphereQueriesAndEmptySpace)
{
    // In empty space the sphere's own centre.
    vector3 out;
    EXPECT_TRUE(u.FindEmptySpace(Collision::Sphere(vector3(5, 6, 7), 10.0f), out));
    EXPECT_EQ(out, vector3(5, 6, 7));

    // Next to one object (box -20..20 in x around x = 0): the nearest face is +x (centre at 15),
    // and the place is radius × 1.001 + 1 beyond it.
    Ent* ship = SimKit::spawnShip(0, vector3(0, 0, 0));
    std::vector<Ent*> found;
    // The sphere spans 5 to 25 in x and so overlaps the ship's box, which ends at 20. Mask 15
    // includes ships; mask 2, used below, does not.
    EXPECT_TRUE(u.Query(Collision::Sphere(vector3(15, 0, 0), 10.0f), 15, found));
    EXPECT_EQ(found, std::vector<Ent*>{ship});
    found.clear();
    EXPECT_FALSE(u.Query(Collision::Sphere(vector3(15, 0, 0), 10.0f), 2, found)) << "the mask leaves ships out";
    EXPECT_TRUE(u.FindEmptySpace(Collision::Sphere(vector3(15, 0, 0), 10.0f), out));
    // With the box ending at 20 this is 20 + 10.01 + 1 = 31.01. Only x changes, because the sphere
    // is pushed out through a single face.
    EXPECT_FLOAT_EQ(out.x, ship->getBox().Max.x + 10.0f * 1.001f + 1.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 0.0f);

    // A crowd along every axis that the search walks through a few ships a step: it gives up,
    // traced, after the bounded number of steps.
    SimKit::Diagnostics diagnostics;
    // The ships' boxes measure 40 by 20 by 80, so spacings of 41, 21 and 81 leave gaps of 1
    // between neighbours, far too narrow for a sphere of radius 30. Each arm has 160 ships; the
    // one along x reaches 41 × 160 = 6560.
    for (int i = 1; i <= 160; ++i) {
        const float f = static_cast<float>(i);
        for (const vector3& at : {vector3(41 * f, 0, 0), vector3(-41 * f, 0, 0), vector3(0, 21 * f, 0),
                                  vector3(0, -21 * f, 0), vector3(0, 0, 81 * f), vector3(0, 0, -81 * f)})
            SimKit::spawnShip(0, at);
    }
    EXPECT_FALSE(u.FindEmptySpace(Collision::Sphere(vector3(0, 0, 0), 30.0f), out));
    EXPECT_TRUE(diagnostics.contains("FindEmptySpace: no free place"));
}

TEST_F(UniverseQueryTest, HideByFilterHidesAndGhostsWhatThePredicatePicks)
{
    Ent* a = SimKit::spawnShip(0, vector3(0, 0, 0));
    Ent* b = SimKit::spawnShip(2, vector3(0, 0, 500));
    u.hideByFilter(
        [](Ent* e, bool) {
            // The predicate is asked about objects of any kind, so it checks for a missing mesh
            // and a missing owner before it reads the player index.
            const EntWithMesh* mesh = e->getEntMeshPtr();
            return mesh != nullptr && mesh->getPlayerOwner() != nullptr && mesh->getPlayerOwner()->m_playerIndex == 2;
        },
        true);
    EXPECT_FALSE(a->isLocalFlagSet(Ent::LF_Hidden));
    EXPECT_TRUE(b->isLocalFlagSet(Ent::LF_Hidden));
    EXPECT_TRUE(b->isGhost());
    // Showing uses its own predicate and needs no record of what was hidden. This one matches both
    // ships, and for `b` it takes back the hidden flag and the ghost state together.
    u.hideByFilter([](Ent* e, bool) { return e->getEntType() == EntType::Ship; }, false);
    EXPECT_FALSE(b->isLocalFlagSet(Ent::LF_Hidden));
    EXPECT_FALSE(b->isGhost());
}

TEST_F(UniverseQueryTest, InnerBoundsSetTheDefaultOuterBoundsOnly)
{
    // This is 200000 and 100000 times 1.2f in single precision. The first product, about
    // 240000.0095, rounds to the nearest float, 240000.015625, so a plain 240000 would not compare
    // equal.
    EXPECT_EQ(u.getWorldBoundsOuter(), vector3(240000.015625f, 120000.0078125f, 240000.015625f));
    u.setWorldBoundsInner(vector3(1, 2, 3), vector3(1000, 500, 3000));
    EXPECT_EQ(u.getWorldBoundsOrigin(), vector3(1, 2, 3));
    EXPECT_EQ(u.getWorldBoundsInner(), vector3(1000, 500, 3000));
    EXPECT_EQ(u.getWorldBoundsOuter(), vector3(1000 * 1.2f, 500 * 1.2f, 3000 * 1.2f));
    // Once the outer bounds differ from the default they stay.
    u.setWorldBoundsInner(vector3(0, 0, 0), vector3(10, 10, 10));
    EXPECT_EQ(u.getWorldBoundsOuter(), vector3(1000 * 1.2f, 500 * 1.2f, 3000 * 1.2f));

    // A second universe is needed because the first one's outer bounds have already left their
    // default. Here it is the outer setter that moves them, and that also stops the inner setter
    // from replacing them.
    World other{2};
    other.u().setWorldBoundsOuter(vector3(9, 9, 9), vector3(50, 60, 70));
    EXPECT_EQ(other.u().getWorldBoundsOrigin(), vector3::zero) << "the outer setter leaves the origin";
    other.u().setWorldBoundsInner(vector3(0, 0, 0), vector3(10, 10, 10));
    EXPECT_EQ(other.u().getWorldBoundsOuter(), vector3(50, 60, 70));
}

// The volume is an ellipse in x and z with flat ends in y, and the two parts are clipped
// independently. Points exactly on the surface count as inside and are reported as not moved.
TEST(UniverseBounds, ClipToTheCylinder)
{
    const vector3 half(100, 50, 200);
    struct Case {
        vector3 in;
        vector3 out;
        bool moved;
    };
    // The corner (100, 0, 200) scales to (1, 1) in units of the half extents, a length of √2.
    // Dividing by it gives about (70.7, 0, 141.4), on the ellipse in the same direction from the
    // centre.
    const float r = std::sqrt(2.0f);
    const Case cases[] = {
        {{0, 0, 200}, {0, 0, 200}, false},    // on the ellipse
        {{100, -50, 0}, {100, -50, 0}, false},  // on the rim, bottom
        {{0, 60, 0}, {0, 50, 0}, true},
        {{0, -70, 0}, {0, -50, 0}, true},
        {{200, 0, 0}, {100, 0, 0}, true},
        {{100, 0, 200}, {100 / r, 0, 200 / r}, true},
    };
    for (const Case& c : cases) {
        vector3 p = c.in;
        EXPECT_EQ(Universe::clipToCylindricalVolume(half, p), c.moved);
        EXPECT_NEAR(p.x, c.out.x, 1e-3f);
        EXPECT_NEAR(p.y, c.out.y, 1e-3f);
        EXPECT_NEAR(p.z, c.out.z, 1e-3f);
    }
}

TEST_F(UniverseQueryTest, ClipAMoveToTheInnerBounds)
{
    u.setWorldBoundsInner(vector3(0, 0, 0), vector3(100, 50, 100));
    struct Case {
        vector3 from;
        vector3 to;
        vector3 clipped;
        bool changed;
    };
    // Height is clamped without shortening the move: {50, 80, 0} becomes {50, 50, 0}, whereas
    // stopping where the line meets y = 50 would give x = 31.25. In the row whose line misses the
    // circle, z goes from 10 back to 0 while the result stays false, so false does not mean that
    // `to` was left alone.
    const Case cases[] = {
        {{0, 0, 0}, {50, 10, 0}, {50, 10, 0}, false},
        {{0, 0, 0}, {200, 0, 0}, {100, 0, 0}, true},
        {{0, 0, 0}, {-300, 0, 0}, {-100, 0, 0}, true},
        {{0, 0, 0}, {50, 80, 0}, {50, 50, 0}, true},
        // The line through the points misses the circle: the move keeps its height only.
        {{300, 0, 0}, {300, 7, 10}, {300, 7, 0}, false},
        // A vertical move (no line across the ellipse) is clipped as a point.
        {{10, 0, 10}, {10, 90, 10}, {10, 50, 10}, true},
        {{10, 0, 10}, {10, 20, 10}, {10, 20, 10}, false},
    };
    for (const Case& c : cases) {
        vector3 to = c.to;
        EXPECT_EQ(u.clipToWorldBounds(c.from, to), c.changed);
        EXPECT_NEAR(to.x, c.clipped.x, 1e-3f);
        EXPECT_NEAR(to.y, c.clipped.y, 1e-3f);
        EXPECT_NEAR(to.z, c.clipped.z, 1e-3f);
    }
    // An ellipse: z is clipped at its own half extent.
    u.setWorldBoundsInner(vector3(10, 0, 10), vector3(200, 50, 100));
    // The bounds are centred on the origin (10, 0, 10), so with a half extent of 100 the limit in
    // z is 110. Clipping the move and clipping the point on its own must agree on it.
    vector3 to(10, 0, 310);
    EXPECT_TRUE(u.clipToWorldBounds(vector3(10, 0, 10), to));
    EXPECT_NEAR(to.x, 10.0f, 1e-3f);
    EXPECT_NEAR(to.z, 110.0f, 1e-3f);
    vector3 p(10, 0, 300);
    EXPECT_TRUE(u.clipToWorldBoundsInner(p));
    EXPECT_NEAR(p.z, 110.0f, 1e-3f);
    // The first inner bounds of this test set the outer half extent in z to 1.2 × 100 = 120, and
    // the second call left it there. Measured from the origin's z of 10 the edge is at 130,
    // between the two points tried.
    EXPECT_TRUE(u.isOutsideWorldBoundsOuter(vector3(10, 0, 131)));
    EXPECT_FALSE(u.isOutsideWorldBoundsOuter(vector3(10, 0, 129)));
}

}  // namespace
