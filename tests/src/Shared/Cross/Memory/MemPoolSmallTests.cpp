// Small-block pools: size classes, chunk growth page by page, reuse order, counters, leak reports
// and sharing between threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "src/Shared/Cross/Memory/MemoryLib.h"
#include "src/Shared/Cross/Memory/SmallInternals.h"
#include "VRK3/Private/Emu/Win/VRK.WinMemory.h"
#include "tests/VRK3/Private/Emu/Win/DebugOutputRecorder.h"

namespace {

constexpr uint32_t kPage = FSChunks::kPageBytes;

// The chunk that holds `block`, found through the class that serves `size`.
const FSChunks* ChunkOf(const MemPoolSmall& pool, const void* block, uint32_t size)
{
    // Class() gives null for a class the pool has not used yet. The walk then starts from null and
    // the answer is null, the same as for a block that no chunk of the class holds.
    const FSPool* sizeClass = pool.Internals()->Class(SmallInternals::ClassOf(size));
    for (const FSChunks* chunk = sizeClass != nullptr ? sizeClass->head : nullptr; chunk; chunk = chunk->next) {
        if (chunk->Holds(block))
            return chunk;
    }
    return nullptr;
}

// Blocks now live in the default pool. The count falls again on a free, and other code may hold
// blocks there too, so the tests compare it with a value taken beforehand and never with a fixed
// number.
uint32_t DefaultAllocs() { return MemPoolResolve(MemPoolDefault())->GetAlloc(); }

// Committed pages of a reservation, as the virtual-memory emulation records them.
std::string CommitMap(const FSChunks* chunk) { return VRK::Internal::VACommitMap(chunk->Reservation()); }


// The class is the size divided by 4, rounded up: 5 gives 2, 124 gives 31 and 125 gives 32. Size 0
// is served from class 1, like sizes 1 to 4.
TEST(MemPoolSmallTest, SizesFallIntoClassesOfFourBytes)
{
    const struct {
        uint32_t size;
        uint32_t sizeClass;
    } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {124, 31}, {125, 32}, {128, 32}, {0, 1}};
    for (const auto& c : cases) {
        // A fresh pool for each case, so that the one class record found below can only come from
        // this allocation.
        MemPoolSmall pool("SizeClasses");
        void* block = pool.Alloc(c.size);
        ASSERT_NE(block, nullptr) << c.size;
        // A class record is made on the first use of its class, so exactly one of them may exist
        // here.
        for (uint32_t k = 1; k <= SmallInternals::kClassCount; ++k) {
            const FSPool* sizeClass = pool.Internals()->Class(k);
            EXPECT_EQ(sizeClass != nullptr, k == c.sizeClass) << "size " << c.size << ", class " << k;
            if (sizeClass != nullptr) {
                EXPECT_EQ(sizeClass->elementSize, 4 * k);
                EXPECT_EQ(sizeClass->live, 1u);
            }
        }
        pool.Free(block, c.size);
        // The record outlives its last block: the class is still there to be read, with a live
        // count of 0.
        EXPECT_EQ(pool.Internals()->Class(c.sizeClass)->live, 0u) << c.size;
    }
}

// 129 is one byte past the largest class (32 × 4 = 128). The pool passes such a block to the
// default pool, whose count rises by one, and makes no class record of its own.
TEST(MemPoolSmallTest, LargerBlocksComeFromTheDefaultPool)
{
    MemPoolSmall pool("Large");
    const uint32_t before = DefaultAllocs();
    void* block = pool.Alloc(129);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 129);
    EXPECT_EQ(DefaultAllocs(), before + 1);
    for (uint32_t k = 1; k <= SmallInternals::kClassCount; ++k)
        EXPECT_EQ(pool.Internals()->Class(k), nullptr);
    pool.Free(block, 129);
    EXPECT_EQ(DefaultAllocs(), before);
}

// The counts show what is taken from the default pool: one block for the pool itself and one per
// class used, 1 + 2 = 3 here. The chunks that hold the elements do not appear in that count.
TEST(MemPoolSmallTest, ThePoolAndItsClassesLiveInTheDefaultPool)
{
    const uint32_t before = DefaultAllocs();
    {
        MemPoolSmall pool("Records");
        EXPECT_EQ(DefaultAllocs(), before + 1);
        void* a = pool.Alloc(4);
        void* b = pool.Alloc(100);
        EXPECT_EQ(DefaultAllocs(), before + 3) << "one record per class used";
        pool.Free(a, 4);
        pool.Free(b, 100);
    }
    // The destructor has returned the pool's own block and both class records.
    EXPECT_EQ(DefaultAllocs(), before);
}

// For elements of several sizes: the first page holds AreaUnits(4096) / unit elements, each further
// page adds to that, the chunk stops at 0xE000 committed bytes and the next element opens a new
// chunk. Every element keeps what was written into it.
TEST(MemPoolSmallTest, ChunksGrowPageByPageUpToTheirLimit)
{
    for (const uint32_t size : {4u, 12u, 36u, 128u}) {
        MemPoolSmall pool("Growth");
        // Chunk space is counted in units of two bytes, so an element of 128 bytes takes 64 units.
        const uint32_t unit = size / 2;
        // The division rounds down: a rest at the end of the area that is too short for an element
        // stays unused.
        const uint32_t full = FSChunks::AreaUnits(FSChunks::kCommitLimit) / unit;

        std::vector<char*> blocks;
        const FSChunks* chunk = nullptr;
        for (uint32_t n = 1; n <= full; ++n) {
            auto* block = static_cast<char*>(pool.Alloc(size));
            ASSERT_NE(block, nullptr);
            // The mark is the element's number cut to one byte, so neighbours always carry
            // different marks.
            std::memset(block, char(n), size);
            blocks.push_back(block);
            if (chunk == nullptr) {
                chunk = ChunkOf(pool, block, size);
                ASSERT_NE(chunk, nullptr);
                // Elements start directly behind the chunk's header, which lies at the start of
                // the chunk's first committed page.
                EXPECT_EQ(block, reinterpret_cast<const char*>(chunk) + FSChunks::kHeaderBytes);
            }
            // Until the chunk is full, each allocation must come from it; a second chunk opened
            // too early fails here.
            ASSERT_EQ(ChunkOf(pool, block, size), chunk) << "size " << size << ", element " << n;
            // Pages past the first: as few as hold n elements.
            uint32_t pages = 1;
            while (FSChunks::AreaUnits(pages * kPage) / unit < n)
                ++pages;
            // A page is committed only when an element needs it. With 128 bytes, elements 1 to 31
            // fit one page; element 32 brings the second page and raises the capacity to 63.
            ASSERT_EQ(chunk->committed, pages * kPage) << "size " << size << ", element " << n;
            ASSERT_EQ(chunk->capacity, FSChunks::AreaUnits(pages * kPage) / unit);
        }
        // One character per reserved page, sixteen in all. The fourteen ones are 14 × 4096 =
        // 0xE000 bytes, the commit limit.
        EXPECT_EQ(CommitMap(chunk), "0111111111111110") << "the first and last pages are never committed";
        EXPECT_EQ(chunk->freeCount, 0u);
        // No freed element is left and no page may be added, so the chunk has nothing more to
        // give.
        EXPECT_FALSE(chunk->CanServe());

        // Consecutive elements, none overwritten.
        for (size_t i = 0; i < blocks.size(); ++i) {
            // With nothing freed in between, elements are handed out in rising address order
            // without gaps.
            ASSERT_EQ(blocks[i], blocks[0] + i * size);
            // The last byte is the one that a following element placed too low would overwrite.
            // The mark is i + 1 because the filling loop counts from 1.
            ASSERT_EQ(blocks[i][size - 1], char(i + 1));
        }

        void* another = pool.Alloc(size);
        const FSChunks* second = ChunkOf(pool, another, size);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, chunk);
        // A new chunk goes to the front of its class's list. For these sizes, all multiples of 4,
        // size / 4 is the class number.
        EXPECT_EQ(pool.Internals()->Class(size / 4)->head, second);
        EXPECT_EQ(CommitMap(second), "0100000000000000");
        pool.Free(another, size);
        for (char* block : blocks)
            pool.Free(block, size);
    }
}

// A page of 4096 bytes would hold 32 elements of 128, but the header takes space in the first one
// and leaves room for 31. Later pages carry no header, so the second adds 32 and the capacity
// becomes 63.
TEST(MemPoolSmallTest, TheLargestClassHoldsThirtyOneThenThirtyTwoPerPage)
{
    MemPoolSmall pool("Largest");
    std::vector<void*> blocks;
    for (int i = 0; i < 31; ++i)
        blocks.push_back(pool.Alloc(128));
    const FSChunks* chunk = ChunkOf(pool, blocks[0], 128);
    EXPECT_EQ(CommitMap(chunk), "0100000000000000");
    blocks.push_back(pool.Alloc(128));
    EXPECT_EQ(CommitMap(chunk), "0110000000000000");
    EXPECT_EQ(chunk->capacity, 63u);
    for (void* block : blocks)
        pool.Free(block, 128);
}

// Freed elements form a stack: a goes back first and c second, so c is served first. Size 13 gets
// it because 13 / 4 rounds up to class 4, the class of 16.
TEST(MemPoolSmallTest, FreedElementsAreReusedLastFreedFirst)
{
    MemPoolSmall pool("Reuse");
    void* a = pool.Alloc(16);
    void* b = pool.Alloc(16);
    void* c = pool.Alloc(16);
    pool.Free(a, 16);
    pool.Free(c, 16);
    EXPECT_EQ(pool.Alloc(13), c) << "sizes 13 to 16 share the class";
    EXPECT_EQ(pool.Alloc(16), a);
    // Both freed elements are in use again, so this one must be fresh; b was never freed and may
    // not be handed out twice.
    EXPECT_NE(pool.Alloc(16), b);
}

TEST(MemPoolSmallTest, TheChunkThatServedLastMovesToTheFront)
{
    MemPoolSmall pool("Front");
    const uint32_t size = 128;
    // Filling the first chunk completely forces the next allocation to open a second one.
    const uint32_t full = FSChunks::AreaUnits(FSChunks::kCommitLimit) / (size / 2);
    std::vector<void*> first;
    for (uint32_t i = 0; i < full; ++i)
        first.push_back(pool.Alloc(size));
    void* inSecond = pool.Alloc(size);
    const FSPool* sizeClass = pool.Internals()->Class(32);
    // The pointer stays usable through all the moves below: chunks change their place in the list,
    // not their address.
    const FSChunks* second = sizeClass->head;
    ASSERT_TRUE(second->Holds(inSecond));

    // A free in the first chunk brings it to the front, and the next element comes from there.
    pool.Free(first[10], size);
    EXPECT_TRUE(sizeClass->head->Holds(first[10]));
    // The first chunk was full before the free, so this element is the only one it can serve.
    EXPECT_EQ(pool.Alloc(size), first[10]);
    // The first chunk is full again: the walk passes it and brings the second forward.
    void* next = pool.Alloc(size);
    EXPECT_TRUE(second->Holds(next));
    EXPECT_EQ(sizeClass->head, second);

    // The count covers the class and not one chunk: all elements of the first chunk, with
    // first[10] taken again, plus inSecond and next.
    EXPECT_EQ(sizeClass->live, full + 2);
    EXPECT_EQ(sizeClass->liveMax, full + 2);
    pool.Free(next, size);
    pool.Free(inSecond, size);
    for (void* block : first)
        pool.Free(block, size);
    EXPECT_EQ(sizeClass->live, 0u);
    // The largest count is kept when the live count falls back to 0.
    EXPECT_EQ(sizeClass->liveMax, full + 2);
}

// The size passed to Free selects the class whose chunks are searched. An address found in none of
// them changes nothing, so the real block stays live until it is freed with a size of its own
// class.
TEST(MemPoolSmallTest, BlocksThatAreNotOursAreIgnored)
{
    MemPoolSmall pool("Strangers");
    void* mine = pool.Alloc(8);
    char outside[8];
    pool.Free(outside, 8);
    // 20 bytes is class 5, while the block was served from class 2.
    pool.Free(mine, 20);   // a class with no chunk holding it
    pool.Free(nullptr, 8);
    EXPECT_EQ(pool.Internals()->Class(2)->live, 1u);
    pool.Free(mine, 8);
    EXPECT_EQ(pool.Internals()->Class(2)->live, 0u);
}

// A copy refers to the same internals and raises refCount. The pool lasts until the last copy
// goes, whichever object was made first.
TEST(MemPoolSmallTest, CopiesShareOnePool)
{
    const uint32_t before = DefaultAllocs();
    void* block = nullptr;
    // After the scope below this is used only as an address to compare with, because the pool it
    // pointed to is gone by then.
    SmallInternals* internals = nullptr;
    {
        auto* original = new MemPoolSmall("Shared");
        MemPoolSmall copy(*original);
        internals = copy.Internals();
        EXPECT_EQ(original->Internals(), internals);
        EXPECT_EQ(internals->refCount, 2u);
        EXPECT_EQ(SmallInternals::s_llhead, internals);
        block = original->Alloc(24);
        delete original;
        EXPECT_EQ(internals->refCount, 1u);
        // The block came from the original, which is already deleted; any copy can take it back.
        copy.Free(block, 24);
        EXPECT_EQ(copy.Internals()->Class(6)->live, 0u);
    }
    for (SmallInternals* pool = SmallInternals::s_llhead; pool != nullptr; pool = pool->next)
        EXPECT_NE(pool, internals) << "the last copy takes the pool out of the list";
    EXPECT_EQ(DefaultAllocs(), before);
}

// next leads to the older pool and prev to the newer one. With a, b and c made in that order, the
// list reads c, b, a.
TEST(MemPoolSmallTest, SmallPoolsAreListedNewestFirst)
{
    MemPoolSmall a("ListA");
    MemPoolSmall b("ListB");
    {
        MemPoolSmall c("ListC");
        EXPECT_EQ(SmallInternals::s_llhead, c.Internals());
        EXPECT_EQ(c.Internals()->next, b.Internals());
        EXPECT_EQ(b.Internals()->next, a.Internals());
        EXPECT_EQ(a.Internals()->prev, b.Internals());
    }
    // Taking out the head makes the next pool the head, and its prev must be cleared.
    EXPECT_EQ(SmallInternals::s_llhead, b.Internals());
    EXPECT_EQ(b.Internals()->prev, nullptr);
    EXPECT_STREQ(a.Internals()->name, "ListA");
}

TEST(MemPoolSmallTest, DestroyingReportsLeaksAndKeepsOnlyChunksInUse)
{
    // The recorder is made before the pool, so it is listening when the pool's destructor writes
    // its report.
    QvTest::DebugOutputRecorder output;
    const FSChunks* leaky = nullptr;
    const FSChunks* clean = nullptr;
    const void* cleanRange = nullptr;
    {
        MemPoolSmall pool("FXLeaky");
        // Two elements of class 10 and one of class 1 stay live. The report gives one sum over all
        // classes, 3.
        void* kept[3] = {pool.Alloc(40), pool.Alloc(40), pool.Alloc(1)};
        leaky = ChunkOf(pool, kept[0], 40);
        void* returned = pool.Alloc(64);
        clean = ChunkOf(pool, returned, 64);
        // The reservation is read while the chunk still exists. The header it is read from goes
        // away with the chunk when the pool is destroyed.
        cleanRange = clean->Reservation();
        pool.Free(returned, 64);
        EXPECT_EQ(output.Text(), "");
    }
    EXPECT_EQ(output.Text(), "MemoryLib: (INFO) : Small Pool FXLeaky, Leaks detected 3\n");
    EXPECT_EQ(CommitMap(leaky), "0100000000000000") << "live elements keep their chunk";
    EXPECT_EQ(VRK::Internal::VACommitMap(cleanRange), "") << "a chunk whose elements are all free is released";

    {
        // The recorder keeps the earlier text, so an unchanged text shows that this pool wrote
        // nothing.
        MemPoolSmall pool("FXTidy");
        pool.Free(pool.Alloc(7), 7);
    }
    EXPECT_EQ(output.Text(), "MemoryLib: (INFO) : Small Pool FXLeaky, Leaks detected 3\n") << "no leak, no report";
}

TEST(MemPoolSmallTest, ThreadsShareAPoolUnderTheLock)
{
    const uint32_t before = DefaultAllocs();
    {
        MemPoolSmall pool("FXThreads");
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // Each thread works through its own copy, so refCount changes under contention as well
            // as the chunks.
            threads.emplace_back([&pool, t] {
                MemPoolSmall mine(pool);  // copies made and dropped on every thread
                struct Held {
                    unsigned char* block;
                    uint32_t size;
                    unsigned char mark;
                };
                std::vector<Held> held;
                for (int i = 0; i < 20000; ++i) {
                    // Sizes lie between 1 and 140, so some go to the default pool. Steps of 7 give
                    // one thread only 20 different sizes; the shift by t × 13 lets the four
                    // threads together reach all 32 classes, which the check after the join relies
                    // on.
                    const uint32_t size = 1 + uint32_t(i * 7 + t * 13) % 140;
                    auto* block = static_cast<unsigned char*>(mine.Alloc(size));
                    ASSERT_NE(block, nullptr);
                    // The mark stays within a byte (at most 3 × 64 + 60 = 252), and no two threads
                    // share one, so a block given to two threads shows up as foreign bytes.
                    const auto mark = static_cast<unsigned char>(t * 64 + i % 61);
                    std::memset(block, mark, size);
                    held.push_back({block, size, mark});
                    // Two blocks are freed for every three made, so the set of held blocks keeps
                    // growing while elements are also reused.
                    if (i % 3 != 0) {
                        const size_t victim = size_t(i * 31) % held.size();
                        const Held h = held[victim];
                        // Every byte must still carry the mark written when the block was taken.
                        ASSERT_EQ(std::count(h.block, h.block + h.size, h.mark), std::ptrdiff_t(h.size));
                        mine.Free(h.block, h.size);
                        // The last entry fills the gap. The victim was copied to h first, since
                        // this line overwrites it.
                        held[victim] = held.back();
                        held.pop_back();
                    }
                }
                for (const Held& h : held) {
                    ASSERT_EQ(std::count(h.block, h.block + h.size, h.mark), std::ptrdiff_t(h.size));
                    mine.Free(h.block, h.size);
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // The copies ended with their threads, so only the pool of this scope is counted.
        EXPECT_EQ(pool.Internals()->refCount, 1u);
        for (uint32_t k = 1; k <= SmallInternals::kClassCount; ++k) {
            const FSPool* sizeClass = pool.Internals()->Class(k);
            ASSERT_NE(sizeClass, nullptr) << k;
            EXPECT_EQ(sizeClass->live, 0u) << k;
            EXPECT_EQ(sizeClass->Leaks(), 0u) << k;
        }
    }
    EXPECT_EQ(DefaultAllocs(), before);
}

}  // namespace
