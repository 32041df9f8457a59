// A steady-state tick allocates nothing: every list the passes use keeps its storage from tick to
// tick. This program replaces the global allocation functions to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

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
    for (int i = 0; i < 60; ++i) {
        SimKit::KitShip* ship = SimKit::spawnShip(i % 2, vector3(static_cast<float>(i % 10) * 30.0f, 0,
                                                                 static_cast<float>(i / 10) * 30.0f),
                                                  vector3(static_cast<float>(i % 3) - 1.0f, 0, 1.0f));
        ship->setAngularVelocity(vector3(0, 0.01f * static_cast<float>(i % 4), 0));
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
    world.tick(20);  // warm-up: lists reach their sizes
    ASSERT_FALSE(Universe::lastCollisionContacts().empty()) << "the passes have work to do";
    ASSERT_FALSE(Universe::lastAvoidanceContacts().empty());

    gAllocations = 0;
    gCounting = true;
    world.tick(100);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}
