/*
 * Checks pools reached through handles: creating, resolving, allocating, freeing and destroying
 * them, with the counts and the debug text they leave. Pool names are registered for the whole
 * process, so a test must destroy its pool before the same name can be used again. MemPoolResolve
 * turns a handle into the object that holds the name and the counts. The default pool survives a
 * destroy call, and MemoryPoolObj ties a pool to a scope. The last test lets several threads use
 * one pool and expects the count to return to zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "src/Shared/Cross/Memory/MemoryLib.h"
#include "tests/VRK3/Private/Emu/Win/DebugOutputRecorder.h"

namespace {

TEST(MemoryLibTest, NamedPools)
{
    _HMEMPOOL* pool = MemPoolCreate("TestPoolA", 0);
    ASSERT_NE(pool, nullptr);
    // A name that is taken gives null, not a second handle to the existing pool.
    EXPECT_EQ(MemPoolCreate("testpoola", 0), nullptr) << "names compare without regard to case";
    MMPool* resolved = MemPoolResolve(pool);
    ASSERT_NE(resolved, nullptr);
    EXPECT_STREQ(resolved->GetName(), "TestPoolA");

    void* a = MemPoolAlloc(pool, 100);
    void* b = MemPoolAlloc(pool, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::memset(a, 0x55, 100);
    EXPECT_EQ(resolved->GetAlloc(), 2u);
    MemPoolFree(pool, a);
    EXPECT_EQ(resolved->GetAlloc(), 1u);
    // GetAlloc falls with each free, while GetAllocMax keeps the highest count reached.
    EXPECT_EQ(resolved->GetAllocMax(), 2u);
    // Destroying the pool releases what is still allocated from it.
    MemPoolDestroy(pool);
    _HMEMPOOL* again = MemPoolCreate("TestPoolA", 0);
    EXPECT_NE(again, nullptr) << "the name is free again";
    MemPoolDestroy(again);
}

// The leak line appears only if blocks are left (3 − 1 = 2 in the first row). The line with the
// largest count is written for each pool, even one that was never used.
TEST(MemoryLibTest, DestroyingAPoolReportsItsLeaksAndLargestCount)
{
    const struct {
        int allocated;
        int freed;
        const char* report;
    } cases[] = {
        {3, 1,
         "MemoryLib: (INFO) : Pool TestLeaks, Leaks detected (2)\n"
         "MemoryLib: (INFO) : Pool TestLeaks, max alloc 3, max memory 0\n"},
        {2, 2, "MemoryLib: (INFO) : Pool TestLeaks, max alloc 2, max memory 0\n"},
        {0, 0, "MemoryLib: (INFO) : Pool TestLeaks, max alloc 0, max memory 0\n"},
    };
    for (const auto& c : cases) {
        // A new recorder per row, made before the destroy call that writes the report.
        QvTest::DebugOutputRecorder output;
        _HMEMPOOL* pool = MemPoolCreate("TestLeaks", 0);
        std::vector<void*> blocks;
        for (int i = 0; i < c.allocated; ++i)
            blocks.push_back(MemPoolAlloc(pool, 32));
        for (int i = 0; i < c.freed; ++i)
            MemPoolFree(pool, blocks[i]);
        MemPoolDestroy(pool);
        EXPECT_EQ(output.Text(), c.report) << c.allocated << " allocated, " << c.freed << " freed";
    }
}

TEST(MemoryLibTest, DefaultPoolStays)
{
    _HMEMPOOL* pool = MemPoolDefault();
    ASSERT_NE(pool, nullptr);
    MemPoolDestroy(pool);
    void* block = MemPoolAlloc(MemPoolDefault(), 16);
    EXPECT_NE(block, nullptr);
    MemPoolFree(MemPoolDefault(), block);
    // A null handle names no pool, so the allocation fails with null.
    EXPECT_EQ(MemPoolAlloc(nullptr, 16), nullptr);
    MemPoolFree(nullptr, block);
}

TEST(MemoryLibTest, PoolObjectLifetime)
{
    {
        MemoryPoolObj pool("TestPoolObj", 0);
        ASSERT_NE(pool.Handle(), nullptr);
        EXPECT_NE(MemPoolAlloc(pool.Handle(), 8), nullptr);
        // Release destroys the pool early and clears the handle; the destructor then runs on an
        // object without a pool.
        pool.Release();
        EXPECT_EQ(pool.Handle(), nullptr);
    }
    MemoryPoolObj second("TestPoolObj", 0);
    EXPECT_NE(second.Handle(), nullptr);
}

TEST(MemoryLibTest, ManyThreadsShareAPool)
{
    _HMEMPOOL* pool = MemPoolCreate("TestPoolThreads", 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([pool, t] {
            std::vector<void*> blocks;
            for (int i = 0; i < 2000; ++i) {
                // Sizes run from 16 to 79, so the 16 bytes written below fit every block.
                blocks.push_back(MemPoolAlloc(pool, static_cast<uint32_t>(16 + (i % 64))));
                std::memset(blocks.back(), t, 16);
                if (i % 3 == 0) {
                    MemPoolFree(pool, blocks.front());
                    blocks.erase(blocks.begin());
                }
            }
            for (void* block : blocks)
                MemPoolFree(pool, block);
        });
    }
    // The threads use the handle until they end, so they are joined before the pool is read and
    // destroyed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(MemPoolResolve(pool)->GetAlloc(), 0u);
    MemPoolDestroy(pool);
}

}  // namespace
