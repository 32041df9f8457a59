// The legacy avoidance: the boxes round the clusters of asteroids a game starts with (made by the
// start-up entry, gone with its shut-down), a formation's route round such a box, and the tick's
// avoidance pass (which pairs count, and the obstacle a ship that gives way hands its controller).
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <vector>

#include "Source/Engine/Avoidance/AvoidanceBoxes.h"
#include "Source/Engine/Avoidance/PathFinder.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_avoidance {
namespace {

constexpr float kShipRadius = 20.0f;
constexpr float kRockRadius = 10.0f;

class LegacyAvoidance : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        FamilyListMgr::release();
        AvoidanceBoxes::release();
        // Avoidance ranks: Small 1, Big 5; a frigate finds its way round anything below Big.
        FamilyList& families = FamilyListMgr::instance()->avoidanceFamily;
        families.AddFamily("Small").numParam = 1;
        families.AddFamily("Big").numParam = 5;
        m_definitions.ship("Frigate", "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 100\n");
        m_type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
        ASSERT_NE(m_type, nullptr);
        m_type->boundingSphere = Collision::Sphere(vector3::zero, kShipRadius);
        m_type->AvoidanceFamily = 0;
        m_type->MinimalFamilyToFindPathAround = 1;
        m_definitions.define(EntType::Asteroid, "Rock", "s.resourceValue = 200\n");
        EntStatic* rock = staticGet(EntType::Asteroid, "Rock", false);
        ASSERT_NE(rock, nullptr);
        rock->boundingSphere = Collision::Sphere(vector3::zero, kRockRadius);
    }
    void TearDown() override
    {
        g_shipCollision = true;
        AvoidanceBoxes::release();
        FamilyListMgr::release();
    }
    Ship* ship(const vector3& at, const vector3& velocity = vector3::zero)
    {
        return SimKit::file(new Ship("Frigate", m_world.u().getPlayer(0)), at, velocity);
    }
    Squadron* squadron(Ship* member, uint32_t id)
    {
        Selection ships;
        ships.push_back(member);
        return SimKit::fileSquadron(ships, id, "wing");
    }
    static Asteroid* rock(const vector3& at)
    {
        return SpawnAsteroid("Rock", at, vector3::zero, matrix3::ident, vector3::zero, 100, false);
    }
    static uint32_t obstacles(const Ship* ship)
    {
        const ShipController* controller = ship->getShipController();
        return controller != nullptr ? controller->getPathFinder()->objectCount() : 0u;
    }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_type = nullptr;
};

// ---- The boxes round the asteroids -------------------------------------------------------------

// A legacy rock's own box is the cube round its sphere, so the box of a cluster of two or more
// grows by the later members' half diagonal (r times the square root of 3), a lone rock's by its
// radius only; rocks farther apart than their reach make a box each. The shut-down frees them: the
// next game's start makes its own from its own rocks.
TEST_F(LegacyAvoidance, TheStartMakesABoxRoundEachClusterOfRocksAndTheEndFreesThem)
{
    const float diagonal = kRockRadius * std::sqrt(3.0f);
    struct Box {
        vector3 low, high;
    };
    struct Case {
        const char* name;
        std::vector<vector3> rocks;
        std::vector<Box> boxes;
    };
    const Case cases[] = {
        {"no rocks", {}, {}},
        {"one rock", {vector3(1000, 0, 0)}, {{vector3(990, -10, -10), vector3(1010, 10, 10)}}},
        {"two rocks within reach (4 r each)",
         {vector3(1000, 0, 0), vector3(1030, 0, 0)},
         {{vector3(1000 - diagonal, -diagonal, -diagonal), vector3(1030 + diagonal, diagonal, diagonal)}}},
        {"two rocks out of reach",
         {vector3(1000, 0, 0), vector3(1200, 0, 0)},
         {{vector3(990, -10, -10), vector3(1010, 10, 10)}, {vector3(1190, -10, -10), vector3(1210, 10, 10)}}},
    };
    float offset = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's rocks far from the earlier ones (which stay in the world).
        offset += 100000.0f;
        for (const vector3& at : c.rocks)
            ASSERT_NE(rock(at + vector3(0, 0, offset)), nullptr);
        ASSERT_TRUE(AvoidanceBoxes::startup());
        std::vector<Collision::OBB> made = AvoidanceBoxes::instance()->getBoxes();
        // Only the boxes round this case's rocks.
        std::vector<Collision::OBB> mine;
        for (const Collision::OBB& box : made)
            if (std::fabs(box.Center.z - offset) < 1000.0f)
                mine.push_back(box);
        ASSERT_EQ(mine.size(), c.boxes.size());
        for (size_t i = 0; i < mine.size(); ++i) {
            const vector3 low = c.boxes[i].low + vector3(0, 0, offset);
            const vector3 high = c.boxes[i].high + vector3(0, 0, offset);
            const vector3 centre = (low + high) * 0.5f;
            const vector3 half = (high - low) * 0.5f;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(mine[i].Center[axis], centre[axis], 1e-2f) << i << " axis " << axis;
                EXPECT_NEAR(mine[i].Extents[axis], half[axis], 1e-3f) << i << " axis " << axis;
            }
        }
        ASSERT_TRUE(AvoidanceBoxes::shutdown());
        EXPECT_TRUE(AvoidanceBoxes::instance()->getBoxes().empty()) << "the end freed the game's boxes";
        AvoidanceBoxes::release();
    }
}

// ---- A formation's route round a box -----------------------------------------------------------

// A formation ranked at or above the boxes' priority plans round the game's boxes (the rocks
// themselves are not looked at): a box across the way bends the route out of it; one beside the
// way, or none, leaves it straight.
TEST_F(LegacyAvoidance, AFormationsRouteGoesRoundAnAvoidanceBoxInItsWay)
{
    Ship* lead = ship(vector3::zero);
    Squadron* wing = squadron(lead, 1);
    ASSERT_NE(wing, nullptr);
    ASSERT_FALSE(wing->getFormations().empty());
    Formation* formation = wing->getFormations().front();
    const vector3 start = formation->getPosition();
    const vector3 end = start + vector3(0, 0, 2000);
    struct Case {
        const char* name;
        bool box;
        vector3 low, high;
        bool bends;
    };
    const Case cases[] = {
        {"a box across the way", true, vector3(-100, -100, 900), vector3(100, 100, 1100), true},
        {"a box beside the way", true, vector3(400, -100, 900), vector3(600, 100, 1100), false},
        {"no box", false, vector3::zero, vector3::zero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AvoidanceBoxes::release();
        if (c.box)
            AvoidanceBoxes::instance()->AddAvoidanceBox(Collision::OBB(start + c.low, start + c.high));
        std::list<vector3> route;
        FormationPathFinder::findPath(20.0f, 10.0f, m_type->AvoidanceFamily, start, end, route, formation);
        ASSERT_GE(route.size(), 2u);
        EXPECT_EQ(route.size() > 2, c.bends);
        EXPECT_TRUE(route.front() == start);
        EXPECT_TRUE(route.back() == end);
        if (!c.bends)
            continue;
        // No point of the route inside the box grown by the formation's size.
        for (const vector3& point : route) {
            const vector3 local = point - start;
            const bool inside = local.x > c.low.x && local.x < c.high.x && local.y > c.low.y &&
                                local.y < c.high.y && local.z > c.low.z && local.z < c.high.z;
            EXPECT_FALSE(inside) << point.x << ", " << point.y << ", " << point.z;
        }
    }
}

// ---- The tick's avoidance pass -----------------------------------------------------------------

// A frigate of a squadron flying at a frigate without one, their cubes overlapping: after the tick
// the flying one has the other in its controller's path finder, grown by 20 %, by the extra ship
// distance (20) and by half a second of the other's motion, and the other (no squadron) has nothing.
// Nothing happens with the ships apart, with avoidance switched off, while a cinematic holds the
// universe, or when the other is jumping (its proxies given back as a loaded game does).
TEST_F(LegacyAvoidance, TheTickHandsTheOtherToTheShipThatGivesWayUnderTheRules)
{
    struct Case {
        const char* name;
        float gap;
        bool enabled, cinematic, jumping;
        uint32_t obstacles;
    };
    const Case cases[] = {
        {"in each other's way", 30.0f, true, false, false, 1},
        {"apart", 100.0f, true, false, false, 0},
        {"avoidance switched off", 30.0f, false, false, false, 0},
        {"a cinematic holds the universe", 30.0f, true, true, false, 0},
        {"the other jumping", 30.0f, true, false, true, 0},
    };
    // The touching frigates' collision response is not what this test watches.
    g_shipCollision = false;
    float offset = 0.0f;
    uint32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offset += 2000.0f;
        Ship* mover = ship(vector3(0, offset, 0), vector3(10, 0, 0));
        ASSERT_NE(squadron(mover, id++), nullptr);
        const vector3 otherAt(c.gap, offset, 0);
        Ship* other = ship(otherAt);
        ASSERT_NE(mover->getShipController(), nullptr);
        ASSERT_NE(other->getShipController(), nullptr);
        ASSERT_TRUE(mover->needsToAvoid(other));
        ASSERT_FALSE(other->needsToAvoid(mover));
        if (c.jumping) {
            other->setInHyperspace(true);
            other->CreateCollisionProxies();
            other->UpdateCollisionProxies();
        }
        m_world.u().setAvoidanceEnabled(c.enabled);
        m_world.u().setCinematicPause(c.cinematic);
        universe->simulate();
        m_world.u().setAvoidanceEnabled(true);
        m_world.u().setCinematicPause(false);
        EXPECT_EQ(obstacles(mover), c.obstacles);
        EXPECT_EQ(obstacles(other), 0u);
        if (c.obstacles == 0)
            continue;
        const PathFinderObstacleOBB& box = *mover->getShipController()->getPathFinder()->obstacle(0);
        const vector3 centre = other->getBoundingSphere().Center + other->getVelocity() * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(box.m_centre[axis], centre[axis], 1e-3f) << axis;
            const float motion = std::fabs(dot(box.m_axes[axis], other->getVelocity() * 0.5f));
            EXPECT_NEAR(box.m_halfExtents[axis], 1.2f * kShipRadius + motion + 20.0f, 1e-3f) << axis;
        }
    }
}

}  // namespace
}  // namespace legacy_avoidance
