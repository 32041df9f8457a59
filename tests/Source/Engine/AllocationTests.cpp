// A steady-state tick allocates nothing: every list the passes use keeps its storage from tick to
// tick. This program replaces the global allocation functions to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "tests/Support/Sim/SimKit.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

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
