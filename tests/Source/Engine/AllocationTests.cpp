// A steady-state tick allocates nothing: every list the passes use keeps its storage from tick to
// tick. This program replaces the global allocation functions to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "tests/Support/Sim/SimKit.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// The global operators below count and forward to malloc and free. GCC sees a free reached through
// an inlined delete beside a new it does not recognise as malloc's and warns of a mismatch that is
// not one: the pair is this file's own.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

TEST(AllocationTest, SteadyStateTicksAllocateNothing)
{
    SimKit::World world(2);
    // A busy but steady world: ships in squadrons flying through each other, resources, missiles
    // that live on, strike groups, objects close enough to collide and avoid each other.
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 60; ++i) {
        SimKit::KitShip* ship = SimKit::spawnShip(i % 2, vector3(static_cast<float>(i % 10) * 30.0f, 0,
                                                                 static_cast<float>(i / 10) * 30.0f),
                                                  vector3(static_cast<float>(i % 3) - 1.0f, 0, 1.0f));
        ship->setAngularVelocity(vector3(0, 0.01f * static_cast<float>(i % 4), 0));
        squadrons.push_back(ship->getSquadron());
    }
    for (int i = 0; i < 20; ++i)
        SimKit::spawnOfType(i % 2 == 0 ? EntType::Asteroid : EntType::Salvage, vector3(static_cast<float>(i) * 25.0f, 5, 100));
    for (int i = 0; i < 10; ++i) {
        Ent* missile = SimKit::spawnOfType(EntType::Missile, vector3(static_cast<float>(i) * 20.0f, 0, -50));
        missile->setVelocity(vector3(0, 0, 5));
    }
    SimKit::spawnOfType(EntType::DustCloud, vector3(100, 0, 100));
    SimKit::spawnOfType(EntType::Nebula, vector3(200, 0, 100));
    universe->addStrikeGroup(new SimKit::KitStrikeGroup);
    // Strike groups laid out: one on the leader's station, one on a sphere.
    StrikeGroupFormationManager::getInstance()->addFormation("AllocGlobe");
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    manager->getSGFormation(static_cast<uint32_t>(manager->getSGFormationByName("AllocGlobe")))->m_layoutMode = SGLayout_Sphere;
    std::vector<StrikeGroup*> groups;
    for (const char* formation : {"AllocFlat", "AllocGlobe"}) {
        auto* group = new StrikeGroup;
        group->setFormationName(formation);
        universe->addStrikeGroup(group);
        group->reserveMembers(12);
        for (int k = 0; k < 12; ++k)
            group->groupDefault(group->addMember(squadrons[groups.size() * 12 + static_cast<size_t>(k)], -1, 0));
        groups.push_back(group);
    }
    world.tick(20);  // warm-up: lists reach their sizes
    ASSERT_EQ(groups[1]->getCombatGroup(0)->curPop, 12) << "laid out";
    ASSERT_FALSE(Universe::lastCollisionContacts().empty()) << "the passes have work to do";
    ASSERT_FALSE(Universe::lastAvoidanceContacts().empty());

    gAllocations = 0;
    gCounting = true;
    for (int tick = 0; tick < 100; ++tick) {
        // Stations recomputed and follow targets re-issued every tick, a member lost halfway.
        for (StrikeGroup* group : groups)
            group->invalidateOffsets();
        if (tick == 50)
            squadrons[3]->removeFromStrikeGroup(false);
        world.tick();
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}

namespace {

// Allocations made by `ticks` ticks; `between` runs between the ticks uncounted (the orders a
// player would give, the test's own tallies).
template <typename Between>
long CountedTicks(SimKit::World& world, int ticks, Between between)
{
    long total = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        gAllocations = 0;
        gCounting = true;
        world.tick();
        gCounting = false;
        total += gAllocations.load();
        between();
    }
    return total;
}

// Positions drawn as the benchmarks draw them.
struct Draw {
    uint32_t r = 12345;
    float next()
    {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.0f;
    }
};

// The side of a field holding `objects` at the density of `perSide` objects in `side`.
float SideAtDensity(int objects, double perSide, double side)
{
    return static_cast<float>(side * std::sqrt(static_cast<double>(objects) / perSide));
}

}  // namespace

// The flight benchmark's fleet (two players' ships flying under their controllers to goals across
// a field at one density, new goals on arrival) at 100 and at 400 ships: the fog of war, the
// controllers, the multipliers, physics, collision and avoidance run every tick and allocate
// nothing, so no cost grows with the fleet from the heap. The first few hundred ticks may grow
// the lists kept from tick to tick to new peaks (a handful of allocations in all); after that a
// tick allocates nothing, where one allocation per object per tick would count in the tens of
// thousands.
TEST(AllocationTest, FlyingFleetTicksAllocateNothing)
{
    for (const int count : {100, 400}) {
        SCOPED_TRACE(count);
        SimKit::World world(2);
        Draw draw;
        const float span = SideAtDensity(count, 1000.0, 20000.0);
        const auto point = [&] { return vector3(draw.next() * span, draw.next() * span * 0.2f, draw.next() * span); };
        const auto goal = [&](Ship* ship) {
            DynamicPoint target;
            target.UseVector(point());
            ship->flyShipToDynamicPosition(target, 0.0f);
        };
        ShipStatic* type = SimKit::flyerRecord("ALLOCFLYER", 250.0f, 60.0f, 1.2f, vector3(10, 5, 20));
        type->visualRange = 3000.0f;
        type->prmSensorRange = 6000.0f;
        type->secSensorRange = 9000.0f;
        for (int i = 0; i < count; ++i)
            goal(SimKit::spawnShip(i % 2, point(), vector3::zero, nullptr, "ALLOCFLYER"));
        Selection& ships = universe->getAwakeEntsOfType(EntType::Ship);
        int arrivals = 0;
        size_t avoiding = 0;
        const auto retarget = [&] {
            avoiding += Universe::lastAvoidanceContacts().size();
            for (Ent* ent : ships) {
                auto* ship = static_cast<Ship*>(ent);
                if (ship->getShipController() != nullptr && ship->getVelocity().lengthSquared() < 1.0f &&
                    (ship->getShipController()->getGoal().getPosition() - ship->getPosition()).lengthSquared() < 100.0f) {
                    goal(ship);
                    ++arrivals;
                }
            }
        };
        CountedTicks(world, 300, retarget);  // warm-up: lists reach their peaks
        ASSERT_EQ(ships.count(), static_cast<uint32_t>(count));
        arrivals = 0;
        avoiding = 0;
        const long allocations = CountedTicks(world, 300, retarget);
        EXPECT_EQ(allocations, 0) << "over 300 ticks of " << count << " ships";
        EXPECT_GT(arrivals, 10) << "ships arrive and are sent on";
        EXPECT_GT(avoiding, 300u) << "ships avoid each other";
    }
}

// The universe benchmark's scene (ships of two players in squadrons, asteroids, salvage and
// missiles in flight, at its dense and its wide density) at 100 and at 400 objects.
TEST(AllocationTest, UniverseSceneTicksAllocateNothing)
{
    for (const double side : {4000.0, 20000.0}) {
        for (const int count : {100, 400}) {
            SCOPED_TRACE(testing::Message() << count << " objects at the density of 2,000 in " << side);
            SimKit::World world(2);
            SimKit::spawnMixedScene(count, SideAtDensity(count, 2000.0, side));
            size_t contacts = 0;
            const auto tally = [&] { contacts += Universe::lastCollisionContacts().size() + Universe::lastAvoidanceContacts().size(); };
            CountedTicks(world, 100, tally);
            ASSERT_EQ(universe->getAwakeEnts().count(), static_cast<uint32_t>(count + count / 2)) << "ships with their formations";
            contacts = 0;
            const long allocations = CountedTicks(world, 300, tally);
            EXPECT_EQ(allocations, 0) << "over 300 ticks";
            EXPECT_GT(contacts, 300u) << "objects meet";
        }
    }
}

// A formation planning its route round an obstacle again, to a goal as far on: the first plan may
// make room for the route's goals and nodes, the next one finds the room there.
TEST(AllocationTest, PlanningARouteAgainAllocatesNothing)
{
    SimKit::World world(1);
    FamilyList& avoidance = FamilyListMgr::instance()->avoidanceFamily;
    int priority = 1;
    for (const char* name : {"AllocFrigate", "AllocCapital"}) {
        if (avoidance.GetFamilyIndex(name, false, true) < 0)
            avoidance.AddFamily(name).numParam = priority;
        ++priority;
    }
    const auto shipOf = [&](const char* family, const vector3& at) {
        Ship* ship = SimKit::spawnShip(0, at, vector3::zero, nullptr, family);
        ship->getStatic()->AvoidanceFamily = avoidance.GetFamilyIndex(family, false, true);
        ship->setPosition(at);
        ship->UpdateBoundingVolumes();
        return ship;
    };
    Ship* own = shipOf("AllocFrigate", vector3(0, 0, -500));
    shipOf("AllocCapital", vector3(0, 0, 1000));
    Formation* formation = own->getSquadron()->m_formation;
    ASSERT_NE(formation, nullptr);
    formation->setPosition(vector3(0, 0, -500));
    const auto plan = [&](float z) {
        FormationTargetInfo goal;
        goal.getDynamicPoint().UseVector(vector3(0, 0, z));
        goal.setDoPathFinding(true);
        formation->flyTo(goal);
    };
    plan(2000.0f);
    const size_t goals = formation->getGoals().size();
    ASSERT_GT(goals, 1u) << "round the capital ship";
    gAllocations = 0;
    gCounting = true;
    plan(2100.0f);
    gCounting = false;
    ASSERT_EQ(formation->getGoals().size(), goals) << "the same route, a little further on";
    EXPECT_EQ(formation->getGoals().back().getDynamicPoint().getPosition(), vector3(0, 0, 2100));
    EXPECT_EQ(gAllocations.load(), 0);
}
