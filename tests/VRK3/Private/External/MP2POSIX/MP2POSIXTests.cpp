// Counting semaphores with the Multiprocessing Services conventions.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <atomic>
#include <thread>

#include "VRK3/Private/External/MP2POSIX/MP2POSIX.h"
#include "tests/Support/Waiting.h"

namespace {

TEST(MP2POSIX, CreateChecksItsArguments)
{
    // A recognisable value that is not null, to show that a failed creation leaves the output
    // alone.
    MP2P_SemaphoreID semaphore = reinterpret_cast<MP2P_SemaphoreID>(0x1234);
    // The arguments are the maximum, then the starting count. Starting at 2 with a maximum of 1 is
    // refused, while 3 of 3 below is allowed.
    EXPECT_EQ(MP2P_CreateSemaphore(1, 2, &semaphore), kMP2P_ParamErr);
    EXPECT_EQ(semaphore, reinterpret_cast<MP2P_SemaphoreID>(0x1234));  // nothing written
    EXPECT_EQ(MP2P_CreateSemaphore(1, 0, nullptr), kMP2P_ParamErr);
    ASSERT_EQ(MP2P_CreateSemaphore(3, 3, &semaphore), kMP2P_NoErr);
    EXPECT_EQ(MP2P_SemaphoreCount(semaphore), 3u);
    EXPECT_EQ(MP2P_DeleteSemaphore(semaphore), kMP2P_NoErr);
}

TEST(MP2POSIX, NullIdentifiers)
{
    EXPECT_EQ(MP2P_DeleteSemaphore(nullptr), kMP2P_InvalidIDErr);
    EXPECT_EQ(MP2P_SignalSemaphore(nullptr), kMP2P_InvalidIDErr);
    EXPECT_EQ(MP2P_WaitOnSemaphore(nullptr, 0), kMP2P_InvalidIDErr);
    // The identifier must be checked before any waiting starts; an endless wait on null would hang
    // the test.
    EXPECT_EQ(MP2P_WaitOnSemaphore(nullptr, kMP2P_DurationForever), kMP2P_InvalidIDErr);
}

TEST(MP2POSIX, SignalAndWaitCounts)
{
    MP2P_SemaphoreID semaphore = nullptr;
    ASSERT_EQ(MP2P_CreateSemaphore(3, 0, &semaphore), kMP2P_NoErr);
    // With a count of 0 every finite wait times out. Positive durations are milliseconds, negative
    // ones microseconds, so -2000 waits 2 milliseconds.
    EXPECT_EQ(MP2P_WaitOnSemaphore(semaphore, kMP2P_DurationImmediate), kMP2P_TimeoutErr);
    EXPECT_EQ(MP2P_WaitOnSemaphore(semaphore, 5), kMP2P_TimeoutErr);
    EXPECT_EQ(MP2P_WaitOnSemaphore(semaphore, -2000), kMP2P_TimeoutErr);  // 2000 microseconds
    // Three signals bring the count to its maximum. The fourth is refused and the count stays at
    // 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MP2P_SignalSemaphore(semaphore), kMP2P_NoErr);
    EXPECT_EQ(MP2P_SignalSemaphore(semaphore), kMP2P_InsufficientResourcesErr);
    EXPECT_EQ(MP2P_SemaphoreCount(semaphore), 3u);
    // Each successful wait takes one: 3 to 2 here, then 1, then 0. With a count available, the
    // duration makes no difference.
    EXPECT_EQ(MP2P_WaitOnSemaphore(semaphore, 0), kMP2P_NoErr);
    EXPECT_EQ(MP2P_SemaphoreCount(semaphore), 2u);
    EXPECT_EQ(MP2P_WaitOnSemaphore(semaphore, kMP2P_DurationForever), kMP2P_NoErr);
    EXPECT_EQ(MP2P_WaitOnSemaphore(semaphore, 100), kMP2P_NoErr);
    EXPECT_EQ(MP2P_SemaphoreCount(semaphore), 0u);
    MP2P_DeleteSemaphore(semaphore);
}

TEST(MP2POSIX, ASignalWakesTimedAndEndlessWaiters)
{
    MP2P_SemaphoreID semaphore = nullptr;
    ASSERT_EQ(MP2P_CreateSemaphore(10, 0, &semaphore), kMP2P_NoErr);
    std::atomic<int> done{0};
    std::atomic<pid_t> timedId{0};
    std::atomic<pid_t> endlessId{0};
    std::thread timed([&] {
        // Stored before the wait, since the main thread uses the id to see when this thread has
        // fallen asleep. The 100 second limit is far beyond the test's length, so success means a
        // signal arrived.
        timedId = QvTest::KernelThreadId();
        EXPECT_EQ(MP2P_WaitOnSemaphore(semaphore, 100000), kMP2P_NoErr);
        ++done;
    });
    std::thread endless([&] {
        endlessId = QvTest::KernelThreadId();
        EXPECT_EQ(MP2P_WaitOnSemaphore(semaphore, kMP2P_DurationForever), kMP2P_NoErr);
        ++done;
    });
    // Both seen asleep after they set out to wait: blocked in their waits, neither returned.
    EXPECT_TRUE(QvTest::Eventually([&] {
        return timedId != 0 && endlessId != 0 && QvTest::IsAsleep(timedId) && QvTest::IsAsleep(endlessId);
    }));
    EXPECT_EQ(done.load(), 0);
    // One signal for each waiter; both are used up, which leaves the count at 0.
    MP2P_SignalSemaphore(semaphore);
    MP2P_SignalSemaphore(semaphore);
    // Both threads must be finished before the semaphore is deleted, as they use it and the locals
    // by reference.
    timed.join();
    endless.join();
    EXPECT_EQ(done.load(), 2);
    EXPECT_EQ(MP2P_SemaphoreCount(semaphore), 0u);
    MP2P_DeleteSemaphore(semaphore);
}

TEST(MP2POSIX, DurationsToDeadlines)
{
    // Starts at neither expected value, so each result must have been written by the call.
    timespec deadline{1, 1};
    ConvertMPDurationToTimespec(kMP2P_DurationForever, &deadline);
    EXPECT_EQ(deadline.tv_sec, 0x7FFFFFFF);
    // 2147483647 is above the 999999999 a real timespec allows, so it cannot be mistaken for a
    // true deadline.
    EXPECT_EQ(deadline.tv_nsec, 0x7FFFFFFF);
    ConvertMPDurationToTimespec(kMP2P_DurationImmediate, &deadline);
    EXPECT_EQ(deadline.tv_sec, 0);
    EXPECT_EQ(deadline.tv_nsec, 0);
    ConvertMPDurationToTimespec(5, nullptr);  // no effect, no crash

    const struct {
        MP2P_Duration duration;
        int64_t nanoseconds;
    } cases[] = {{1500, 1500000000}, {1, 1000000}, {-250, 250000}, {-3000000, 3000000000}, {999, 999000000}};
    for (const auto& c : cases) {
        // The conversion reads the clock itself, so its result is bracketed: no earlier than the
        // time before plus the duration, no later than the time after plus the duration.
        timeval before;
        gettimeofday(&before, nullptr);
        ConvertMPDurationToTimespec(c.duration, &deadline);
        timeval after;
        gettimeofday(&after, nullptr);
        // Overflowing nanoseconds must carry into the seconds: half a second past plus 999
        // milliseconds is one more second and 499000000 nanoseconds.
        EXPECT_LT(deadline.tv_nsec, 1000000000);
        const int64_t at = int64_t(deadline.tv_sec) * 1000000000 + deadline.tv_nsec;
        EXPECT_GE(at, int64_t(before.tv_sec) * 1000000000 + before.tv_usec * 1000 + c.nanoseconds) << c.duration;
        EXPECT_LE(at, int64_t(after.tv_sec) * 1000000000 + after.tv_usec * 1000 + c.nanoseconds) << c.duration;
    }
}

}  // namespace
