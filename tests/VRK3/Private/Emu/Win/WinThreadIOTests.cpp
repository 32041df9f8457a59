// Interlocked lists, sleeps and completion routines delivered in alertable sleeps.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "tests/VRK3/Private/Emu/Win/KernelTestSupport.h"

using KernelTest::Start;

namespace {

uint16_t Sequence(const SLIST_HEADER& header) { return uint16_t(header.DepthAndSequence >> 16); }

TEST(SList, PushAndPopAsAStack)
{
    SLIST_HEADER header;
    InitializeSListHead(&header);
    EXPECT_EQ(InterlockedPopEntrySList(&header), nullptr);
    EXPECT_EQ(header.Next, 0u);
    EXPECT_EQ(header.DepthAndSequence, 0u);  // a pop from an empty list changes nothing

    SLIST_ENTRY entries[3];
    EXPECT_EQ(InterlockedPushEntrySList(&header, &entries[0]), nullptr);
    EXPECT_EQ(InterlockedPushEntrySList(&header, &entries[1]), &entries[0]);
    EXPECT_EQ(InterlockedPushEntrySList(&header, &entries[2]), &entries[1]);
    EXPECT_EQ(QueryDepthSList(&header), 3);
    EXPECT_EQ(Sequence(header), 3);
    EXPECT_EQ(InterlockedPopEntrySList(&header), &entries[2]);
    EXPECT_EQ(entries[2].Next, nullptr);
    EXPECT_EQ(InterlockedPopEntrySList(&header), &entries[1]);
    EXPECT_EQ(InterlockedPopEntrySList(&header), &entries[0]);
    EXPECT_EQ(InterlockedPopEntrySList(&header), nullptr);
    EXPECT_EQ(QueryDepthSList(&header), 0);
    EXPECT_EQ(Sequence(header), 6);
}

TEST(SList, SequenceAndDepthWrap)
{
    SLIST_HEADER header;
    InitializeSListHead(&header);
    SLIST_ENTRY entry;
    for (int i = 0; i < 32768; ++i) {
        InterlockedPushEntrySList(&header, &entry);
        InterlockedPopEntrySList(&header);
    }
    EXPECT_EQ(Sequence(header), 0);  // 65 536 changes
    std::vector<SLIST_ENTRY> many(65537);
    for (SLIST_ENTRY& e : many)
        InterlockedPushEntrySList(&header, &e);
    EXPECT_EQ(QueryDepthSList(&header), 1);  // depth counts modulo 2^16
    EXPECT_EQ(InterlockedPopEntrySList(&header), &many.back());
}

TEST(SList, ManyThreadsPushOneThreadPops)
{
    SLIST_HEADER header;
    InitializeSListHead(&header);
    constexpr int kPerThread = 2000;
    std::vector<std::vector<SLIST_ENTRY>> entries(4, std::vector<SLIST_ENTRY>(kPerThread));
    std::vector<HANDLE> threads;
    for (auto& own : entries)
        threads.push_back(Start([&header, &own] {
            for (SLIST_ENTRY& e : own)
                InterlockedPushEntrySList(&header, &e);
            return DWORD(0);
        }));
    int popped = 0;
    while (popped < 4 * kPerThread) {
        if (InterlockedPopEntrySList(&header) != nullptr)
            ++popped;
    }
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    EXPECT_EQ(InterlockedPopEntrySList(&header), nullptr);
}

// Several threads pop, and free what they popped, while others push: a pop must never read the
// link of an entry that another pop has taken off and freed (ThreadSanitizer sees it when it
// does; the sequence number alone keeps the list itself intact).
TEST(SList, ManyThreadsPushAndManyThreadsPopAndFree)
{
    struct Item {
        SLIST_ENTRY link;  // first, so that an entry is its item
        int value;
    };
    SLIST_HEADER header;
    InitializeSListHead(&header);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 20000;
    std::atomic<int> popped{0};
    std::atomic<int64_t> sum{0};
    std::vector<HANDLE> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.push_back(Start([&header] {
            for (int i = 1; i <= kPerThread; ++i)
                InterlockedPushEntrySList(&header, &(new Item{{nullptr}, i})->link);
            return DWORD(0);
        }));
        threads.push_back(Start([&] {
            while (popped.load() < kThreads * kPerThread) {
                if (PSLIST_ENTRY entry = InterlockedPopEntrySList(&header)) {
                    auto* item = reinterpret_cast<Item*>(entry);
                    sum += item->value;
                    delete item;
                    ++popped;
                }
            }
            return DWORD(0);
        }));
    }
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    EXPECT_EQ(popped.load(), kThreads * kPerThread);
    EXPECT_EQ(sum.load(), int64_t(kThreads) * kPerThread * (kPerThread + 1) / 2) << "each entry popped once";
    EXPECT_EQ(InterlockedPopEntrySList(&header), nullptr);
    EXPECT_EQ(QueryDepthSList(&header), 0);
}

// A finished request: the completion-queue part, then what the routine needs.
struct FakeRequest : MacIOCompletion {
    std::vector<std::string>* log = nullptr;
    std::string name;
    OVERLAPPED overlapped{};
    static void Deliver(MacIOCompletion* io)
    {
        auto* request = static_cast<FakeRequest*>(io);
        request->log->push_back(request->name + (GetCurrentThreadId() == request->owner ? " on owner" : " elsewhere"));
        request->overlapped.InternalHigh = 0;
        delete request;
    }
    DWORD owner = 0;
};

TEST(CompletedIO, RoutinesRunInAlertableSleepsNewestFirst)
{
    std::vector<std::string> log;
    std::atomic<ThreadHANDLE*> worker{nullptr};
    std::atomic<int> step{0};
    std::vector<FakeRequest*> requests;
    HANDLE thread = Start([&] {
        ThreadHANDLE* self = VRK::GetCallingThreadHANDLE();
        EXPECT_EQ(SleepEx(5, TRUE), 0u);  // no queue yet: a plain sleep
        EXPECT_FALSE(self->MacHasPendingIOQueue());
        for (const char* name : {"first", "second", "third"}) {
            auto* request = new FakeRequest;
            request->deliver = FakeRequest::Deliver;
            request->log = &log;
            request->name = name;
            request->owner = GetCurrentThreadId();
            self->AddPendingIO(request);
            EXPECT_EQ(request->thread, self);
            requests.push_back(request);
        }
        worker = self;
        while (step.load() < 1)
            Sleep(1);
        // Three finished: each alertable sleep runs one routine, the newest first.
        EXPECT_EQ(SleepEx(0, TRUE), 0u);
        EXPECT_EQ(SleepEx(0, TRUE), 0u);
        EXPECT_EQ(SleepEx(INFINITE, TRUE), 0u);
        EXPECT_EQ(SleepEx(0, TRUE), 0u);  // nothing left: returns after the timeout
        return DWORD(0);
    });
    ASSERT_TRUE(KernelTest::Eventually([&] { return worker.load() != nullptr; }));
    // The completions arrive from other threads, in this order.
    for (FakeRequest* request : {requests[1], requests[0], requests[2]}) {
        std::thread finisher([&] { worker.load()->SignalCompletedIO(request); });
        finisher.join();
    }
    step = 1;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(log, (std::vector<std::string>{"third on owner", "first on owner", "second on owner"}));
}

TEST(CompletedIO, ARequestOutlivesItsThreadsHandle)
{
    std::vector<std::string> log;
    auto* request = new FakeRequest;
    request->deliver = FakeRequest::Deliver;
    request->log = &log;
    request->name = "late";
    std::atomic<bool> go{false};
    std::atomic<ThreadHANDLE*> worker{nullptr};
    std::atomic<pid_t> kernelId{0};
    HANDLE thread = Start([&] {
        kernelId = QvTest::KernelThreadId();
        VRK::GetCallingThreadHANDLE()->AddPendingIO(request);
        worker = VRK::GetCallingThreadHANDLE();
        while (!go.load())
            Sleep(1);
        return DWORD(0);
    });
    ASSERT_TRUE(KernelTest::Eventually([&] { return worker.load() != nullptr; }));
    CloseHandle(thread);
    go = true;
    ASSERT_TRUE(KernelTest::Eventually([&] { return QvTest::HasEnded(kernelId); }));
    // The thread has ended and its handle is closed; the request still holds the handle.
    worker.load()->SignalCompletedIO(request);
    EXPECT_TRUE(log.empty());  // never delivered: nobody sleeps alertably on that thread
}

TEST(Sleeps, SleepAndSleepExReturn)
{
    const DWORD start = GetTickCount();
    Sleep(0);
    EXPECT_EQ(SleepEx(30, TRUE), 0u);  // the main thread has no queue: a plain sleep
    Sleep(20);
    EXPECT_GE(GetTickCount() - start, 50u);
}

}  // namespace
