// Object ids and handles: numbering per kind, handles that outlive their objects, restored ids,
// the record pool, and ids or records that cannot be had.
#include <gtest/gtest.h>

#include "Source/Engine/EntID.h"
#include "Source/Engine/FixedSizeObjAllocator.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/Sim/SimKit.h"

using SimKit::World;

namespace {

// Each test gets its own fixture object and so its own World. The literal ids in the tests (0x10,
// 0x15) hold only while every kind's count is back at zero when a test begins.
class EntIDTest : public ::testing::Test {
protected:
    World world;
};

// Stands in for the pool's block source and refuses every request whatever the size, which makes
// an exhausted pool testable without using up real memory.
void* NoBlocks(uint32_t) { return nullptr; }

}  // namespace

TEST_F(EntIDTest, IdsCountPerKindFromOne)
{
    struct Case {
        EntType type;
        uint32_t first, second;
    };
    // An id is the number part shifted left by four, with the kind in the low four bits: the
    // second missile is (2 << 4) | 7 = 0x27. Each kind has its own count, so all four rows start
    // at number 1 in the same world.
    const Case cases[] = {
        {EntType::Ship, 0x10, 0x20},
        {EntType::Missile, 0x17, 0x27},
        {EntType::Asteroid, 0x13, 0x23},
        {EntType::Cloud, 0x1E, 0x2E},
    };
    for (const Case& c : cases) {
        Ent* a = SimKit::spawnOfType(c.type, vector3::zero);
        Ent* b = SimKit::spawnOfType(c.type, vector3::zero);
        EXPECT_EQ(a->getID(), c.first) << entTypeName(c.type);
        EXPECT_EQ(b->getID(), c.second) << entTypeName(c.type);
        EXPECT_EQ(b->getEntID().getNumberPartOfID(), 2u);
    }
    // A squadron's formation is an object of its own kind, counted apart from ships.
    EXPECT_EQ(EntID::lastNumberPart(EntType::Formation), 2u);

    // Only the id system is restarted here, not the World, so the 0x10 that follows comes from the
    // reset count alone.
    EntID::Shutdown();
    EntID::Initialize();
    EXPECT_EQ(SimKit::spawnOfType(EntType::Ship, vector3::zero)->getID(), 0x10u) << "a new game counts from 1 again";
}

TEST_F(EntIDTest, HandlesYieldNullOnceTheObjectIsAZombie)
{
    Ent* ship = SimKit::spawnOfType(EntType::Ship, vector3::zero);
    const EntID copy = ship->getEntID();
    const uint32_t id = copy.getID();
    EXPECT_EQ(EntID(id).getEntPtr(), ship);

    // The checks up to the tick cover a window in which the lookups disagree: the plain and ship
    // lookups still find a dead object, the alive lookup does not. Ticking earlier would lose that
    // case.
    ship->makeDead(Ent::RD_Damage, 1, nullptr);
    EXPECT_EQ(copy.getEntPtr(), ship) << "dead but not yet a zombie";
    EXPECT_EQ(copy.getAliveEntPtr(), nullptr);
    EXPECT_EQ(copy.getShipPtr(), ship);

    world.tick();  // the death becomes a zombie at the end of the tick
    EXPECT_TRUE(universe->getZombieList().has(ship));
    EXPECT_EQ(copy.getEntPtr(), nullptr);
    EXPECT_EQ(copy.getShipPtr(), nullptr);
    EXPECT_EQ(copy.getID(), id) << "the copy keeps its id";
    // Made from the bare number after the object is gone, this handle finds no record to share and
    // reads id 0, unlike the copy taken earlier, which still reports the old id.
    const EntID later(id);
    EXPECT_EQ(later.getID(), 0u);
    EXPECT_EQ(later.getEntPtr(), nullptr);
    EXPECT_EQ(EntID().getEntPtr(), nullptr);
}

TEST_F(EntIDTest, ALoadedHandleFindsItsObjectOnceTheObjectTakesItsIdBack)
{
    EntID read;
    read.SetLoadID(0x35);  // a dust cloud's id: number part 3, kind 5
    EXPECT_EQ(read.getID(), 0x35u);
    EXPECT_EQ(read.getEntPtr(), nullptr) << "a placeholder until the object is rebuilt";

    // The new cloud gets 0x15, number 1: loading 0x35 into a handle created a placeholder but did
    // not move the kind's count.
    auto* cloud = SimKit::file(new DustCloud("kit_DustCloud"), vector3::zero);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getID(), 0x15u);
    EntID restored;
    // Binds the cloud to the record that the loaded handle already shares, so that handle resolves
    // without being touched. It also raises the count to 3, and the next cloud becomes (4 << 4) |
    // 5 = 0x45.
    restored.explicitlySetID(0x35, cloud);
    EXPECT_EQ(read.getEntPtr(), cloud);
    EXPECT_EQ(EntID::lastNumberPart(EntType::DustCloud), 3u);
    auto* next = SimKit::file(new DustCloud("kit_DustCloud"), vector3::zero);
    EXPECT_EQ(next->getID(), 0x45u) << "ids continue above every restored id";
}

TEST_F(EntIDTest, ThePoolAddsABlockAtThe2001stRecord)
{
    const uint32_t blocksBefore = EntID::recordBlocks();
    const uint32_t inUse = EntID::recordsInUse();
    std::vector<EntID> handles;
    // The number of free records left in the blocks that exist. With one block and 12 records in
    // use it is 1988; with no block yet, the first one is counted as if it were there.
    const uint32_t fill = 2000 * (blocksBefore == 0 ? 1 : blocksBefore) - inUse;
    for (uint32_t i = 0; i < fill; ++i) {
        handles.emplace_back();
        // Stepping by 16 gives each handle a different id and so a record of its own, and the
        // vector keeps them all in use. With one block the highest is 0x1000 + 1999 * 16 = 0x8CF0,
        // well below the 0xFFFFF0 used for the record that overflows the block.
        handles.back().SetLoadID(0x1000 + (i << 4));
    }
    EXPECT_EQ(EntID::recordBlocks(), blocksBefore == 0 ? 1u : blocksBefore);
    handles.emplace_back();
    handles.back().SetLoadID(0xFFFFF0);
    EXPECT_EQ(EntID::recordBlocks(), (blocksBefore == 0 ? 1u : blocksBefore) + 1);
}

TEST_F(EntIDTest, NoRecordOrNoIdMakesTheCreationFailCleanly)
{
    const QvTest::FatalReportsExpected failedCreationsAreReported;
    SimKit::Diagnostics diagnostics;
    SimKit::plainRecord(EntType::Asteroid, "kit_Asteroid");

    // An asteroid made and deleted first leaves room in the pool its body comes from: below, only
    // the ids' records run out.
    delete new SimKit::KitAsteroid("kit_Asteroid");
    // Every record of the pool is in use and no further block can be had.
    std::vector<EntID> hold;
    // The block source doubles as the loop's end mark: it is swapped at the moment the records in
    // use fill the existing blocks exactly. If one block is already full on entry, the first pass
    // opens a second, and the loop runs on to 4000.
    while (FixedSizeObjAllocatorBase::s_blockSource != &NoBlocks) {
        const uint32_t blocks = EntID::recordBlocks();
        hold.emplace_back();
        hold.back().SetLoadID(0x10000 + (static_cast<uint32_t>(hold.size()) << 4));
        if (EntID::recordsInUse() == blocks * 2000)
            FixedSizeObjAllocatorBase::s_blockSource = &NoBlocks;
    }
    const uint32_t counter = EntID::lastNumberPart(EntType::Asteroid);
    // The constructor still returns an object when no id can be had. Callers tell the failure by
    // hasValidID(), and the object remains theirs to delete.
    auto* failed = new SimKit::KitAsteroid("kit_Asteroid");
    EXPECT_FALSE(failed->hasValidID());
    EXPECT_EQ(failed->getEntID().getEntPtr(), nullptr);
    EXPECT_TRUE(diagnostics.contains("EntIDShared: no memory for a block of 2000 records"));
    EXPECT_EQ(EntID::lastNumberPart(EntType::Asteroid), counter) << "the failed creation used no id";
    delete failed;
    EXPECT_FALSE(universe->getNewbornList().has(failed));
    // The source is a static member, so leaving the refusing one in place would starve the second
    // half of this test and every later test in the process.
    FixedSizeObjAllocatorBase::s_blockSource = &FixedSizeObjAllocatorBase::DefaultBlockSource;
    hold.clear();

    diagnostics.clear();
    // One below the limit, so the next asteroid takes the last number and the one after it has
    // none. With a limit of 2^28 - 1 the last id is 0xFFFFFFF3, which just fills 32 bits.
    EntID::setLastNumberPart(EntType::Asteroid, EntID::kMaxNumberPart - 1);
    Ent* last = SimKit::file(new SimKit::KitAsteroid("kit_Asteroid"), vector3::zero);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getID(), (EntID::kMaxNumberPart << 4) | 3u);
    Ent* beyond = SimKit::file(new SimKit::KitAsteroid("kit_Asteroid"), vector3::zero);
    EXPECT_EQ(beyond, nullptr) << "the 2^28-th asteroid gets no id and is not filed";
    EXPECT_TRUE(diagnostics.contains("EntID: every id of kind Asteroid is used up"));
    EXPECT_EQ(universe->getAwakeEntsOfType(EntType::Asteroid).count(), 1u);
}
