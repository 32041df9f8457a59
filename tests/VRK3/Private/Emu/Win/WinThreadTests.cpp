// Emulated threads: numbers and names, ends, exit codes, per-thread state, termination.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/syscall.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.MSG.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "tests/VRK3/Private/Emu/Win/KernelTestSupport.h"

using KernelTest::Eventually;
using KernelTest::Observe;
using KernelTest::Outcome;
using KernelTest::Start;

namespace {

std::string SystemName()
{
    char name[64] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

std::string ExpectedName(DWORD number)
{
    return std::string(number > 2 ? "Win" : "WinMain") + " (Win " + std::to_string(number) + ")";
}

TEST(WinThread, MainThreadIsNumberOneAndStandsForTheGameThread)
{
    EXPECT_EQ(GetCurrentThreadId(), 1u);
    EXPECT_STREQ(VRK::CurrentThreadName(), "VRK_App::Run");
    // The first thread started (by the test environment) is number 2.
    ThreadHANDLE* game = VRK::GetThreadHANDLEByID(2);
    ASSERT_NE(game, nullptr);  // the game thread stays registered after it ends
    EXPECT_EQ(GetCurrentThread_Win32(), static_cast<HANDLE>(game));
    EXPECT_FALSE(game->MacIsRunning());
    EXPECT_EQ(VRK::GetThreadName(2), "WinMain (Win 2)");
    EXPECT_EQ(VRK::GetCurrentThreadHANDLE(), nullptr);
}

TEST(WinThread, EmulatedThreadsAreNumberedAndNamedInTheRegistry)
{
    struct Seen {
        DWORD id = 0;
        std::string name;
        std::string systemName;
        HANDLE self = nullptr;
        bool registered = false;
    };
    std::vector<Seen> seen(4);
    std::vector<HANDLE> threads;
    std::vector<DWORD> numbers(seen.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        Seen* out = &seen[i];
        threads.push_back(Start(
            [out] {
                out->id = GetCurrentThreadId();
                out->name = VRK::CurrentThreadName();
                out->systemName = SystemName();
                out->self = GetCurrentThread_Win32();
                out->registered = VRK::GetCurrentThreadHANDLE() == out->self;
                return DWORD(0);
            },
            0, 0, &numbers[i]));
        ASSERT_NE(threads.back(), nullptr);
        // Each thread's name is fixed before the next one starts: none may take its creator's.
        EXPECT_EQ(WaitForSingleObject(threads.back(), INFINITE), WAIT_OBJECT_0);
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].id, numbers[i]);
        if (i > 0) {
            EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
        }
        EXPECT_EQ(seen[i].name, ExpectedName(numbers[i]));
        // The system keeps 15 bytes of it.
        EXPECT_EQ(seen[i].systemName, ExpectedName(numbers[i]).substr(0, 15));
        EXPECT_EQ(seen[i].self, threads[i]);
        EXPECT_TRUE(seen[i].registered);
        CloseHandle(threads[i]);
    }
}

TEST(WinThread, ForeignThreadsAreNumberedOnDemandAndNeverKeepAnInheritedName)
{
    HANDLE first = Start([] { return DWORD(0); });  // so that the counter is past 2
    WaitForSingleObject(first, INFINITE);
    CloseHandle(first);

    struct Seen {
        HANDLE firstCall = reinterpret_cast<HANDLE>(1);
        HANDLE secondCall = nullptr;
        DWORD id = 0;
        std::string name;
    };
    // A foreign thread started by an emulated one inherits its system name "Win (Win N)".
    Seen inherited;
    HANDLE creator = Start([&inherited] {
        std::thread foreign([&inherited] {
            inherited.firstCall = GetCurrentThread_Win32();
            inherited.secondCall = GetCurrentThread_Win32();
            inherited.id = GetCurrentThreadId();
            inherited.name = VRK::CurrentThreadName();
        });
        foreign.join();
        return DWORD(0);
    });
    WaitForSingleObject(creator, INFINITE);
    CloseHandle(creator);
    EXPECT_EQ(inherited.firstCall, nullptr);
    EXPECT_EQ(inherited.secondCall, static_cast<HANDLE>(VRK::GetThreadHANDLEByID(2)));
    EXPECT_GE(inherited.id, 3u);
    EXPECT_EQ(inherited.name, "Non-VRK (Win " + std::to_string(inherited.id) + ")");

    // One that named itself keeps its name.
    Seen named;
    std::thread own([&named] {
        pthread_setname_np(pthread_self(), "SDLTimer");
        named.id = GetCurrentThreadId();
        named.name = VRK::CurrentThreadName();
    });
    own.join();
    EXPECT_EQ(named.id, inherited.id + 1);
    EXPECT_EQ(named.name, "SDLTimer");
    EXPECT_EQ(VRK::GetThreadName(named.id), "SDLTimer");
}

DWORD WINAPI ReturnArgument(void* argument) { return DWORD(reinterpret_cast<uintptr_t>(argument)); }

TEST(WinThread, AThreadThatEndsAtOnceIsSeenAsEnded)
{
    for (int i = 0; i < 300; ++i) {
        DWORD number = 0;
        HANDLE thread = CreateThread(nullptr, 0, ReturnArgument, reinterpret_cast<void*>(uintptr_t(1000 + i)), 0,
                                     &number);
        ASSERT_NE(thread, nullptr);
        ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0) << i;
        auto* handle = static_cast<ThreadHANDLE*>(thread);
        EXPECT_EQ(handle->MacExitCode(), DWORD(1000 + i));
        EXPECT_EQ(VRK::GetThreadHANDLEByID(number), nullptr);
        EXPECT_TRUE(VRK::GetThreadName(number).empty());
        CloseHandle(thread);
    }
}

TEST(WinThread, WaitOnARunningThread)
{
    std::atomic<bool> release{false};
    HANDLE thread = Start([&release]() -> DWORD {
        while (!release.load())
            Sleep(1);
        _endthreadex(7);
    });
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(thread, 5), WAIT_TIMEOUT);
    release = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    auto* handle = static_cast<ThreadHANDLE*>(thread);
    // Ended from inside its function: the exit code stays STILL_ACTIVE, but the thread leaves
    // the registry all the same.
    EXPECT_EQ(handle->MacExitCode(), DWORD(STILL_ACTIVE));
    EXPECT_EQ(VRK::GetThreadHANDLEByID(handle->MacThreadID()), nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST(WinThread, ExitThreadAndEndthreadEndTheThread)
{
    HANDLE viaExit = Start([]() -> DWORD { ExitThread(3); });
    EXPECT_EQ(WaitForSingleObject(viaExit, INFINITE), WAIT_OBJECT_0);
    CloseHandle(viaExit);

    // _endthread ends the thread and closes its handle (the handle _beginthread would not give out).
    std::atomic<bool> reached{false};
    HANDLE viaEndthread = Start([&reached]() -> DWORD {
        reached = true;
        _endthread();
        return 99;  // not reached: the thread has a handle
    });
    ASSERT_TRUE(Eventually([&] { return reached.load(); }));
    EXPECT_TRUE(Eventually([&] { return Observe([&] { return WaitForSingleObject(viaEndthread, 0); }).error ==
                                        ERROR_INVALID_HANDLE; }));
}

TEST(WinThread, EndthreadOutsideAnEmulatedThreadReturns)
{
    // The main thread has no handle of its own: nothing happens to it, nor to the game thread's
    // handle, which GetCurrentThread_Win32 hands to the main thread and to foreign threads.
    HANDLE game = GetCurrentThread_Win32();
    ASSERT_NE(game, nullptr);
    _endthread();
    EXPECT_EQ(GetCurrentThreadId(), 1u);
    EXPECT_EQ(GetCurrentThread_Win32(), game);
    EXPECT_EQ(Observe([&] { return WaitForSingleObject(game, 0); }), (Outcome{WAIT_OBJECT_0, 0xDEAD}));

    // Nor on a foreign thread, which goes on after the call.
    bool wentOn = false;
    std::thread foreign([&] {
        _endthread();
        wentOn = true;
    });
    foreign.join();
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(Observe([&] { return WaitForSingleObject(game, 0); }), (Outcome{WAIT_OBJECT_0, 0xDEAD}));
}

TEST(WinThread, StackSizes)
{
    struct Case {
        SIZE_T requested;
        size_t expected;
    } cases[] = {{0, 0x80000}, {100000, 0x80000}, {0x80000, 0x80000}, {0x800000, 0x800000}};
    for (const Case& c : cases) {
        size_t actual = 0;
        HANDLE thread = Start(
            [&actual] {
                pthread_attr_t attributes;
                pthread_getattr_np(pthread_self(), &attributes);
                pthread_attr_getstacksize(&attributes, &actual);
                pthread_attr_destroy(&attributes);
                return DWORD(0);
            },
            0, c.requested);
        WaitForSingleObject(thread, INFINITE);
        EXPECT_EQ(static_cast<ThreadHANDLE*>(thread)->MacStackSize(), c.expected) << c.requested;
        EXPECT_GE(actual, c.expected) << c.requested;
        if (c.expected < 0x800000) {
            EXPECT_LT(actual, size_t(0x800000)) << c.requested;
        }
        CloseHandle(thread);
    }
}

TEST(WinThread, LastErrorIsPerThread)
{
    SetLastError(5);
    DWORD seenByOther = 1;
    DWORD afterOwnSet = 0;
    HANDLE thread = Start([&] {
        seenByOther = GetLastError();
        SetLastError(1234);
        afterOwnSet = GetLastError();
        return DWORD(0);
    });
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(seenByOther, 0u);
    EXPECT_EQ(afterOwnSet, 1234u);
    EXPECT_EQ(GetLastError(), 5u);
}

TEST(WinThread, ClosingTheHandleWhileTheThreadRunsIsSafe)
{
    std::atomic<bool> release{false};
    std::atomic<bool> done{false};
    HANDLE thread = Start([&] {
        while (!release.load())
            Sleep(1);
        done = true;
        return DWORD(4);
    });
    const DWORD number = static_cast<ThreadHANDLE*>(thread)->MacThreadID();
    EXPECT_EQ(CloseHandle(thread), TRUE);
    // The program's handle is gone at once...
    EXPECT_EQ(Observe([&] { return WaitForSingleObject(thread, 0); }), (Outcome{WAIT_FAILED, ERROR_INVALID_HANDLE}));
    EXPECT_EQ(Observe([&] { return CloseHandle(thread); }), (Outcome{FALSE, ERROR_INVALID_HANDLE}));
    // ...while the thread runs on and ends cleanly, taking its registry entry with it.
    EXPECT_NE(VRK::GetThreadHANDLEByID(number), nullptr);
    release = true;
    EXPECT_TRUE(Eventually([&] { return done.load() && VRK::GetThreadHANDLEByID(number) == nullptr; }));
}

TEST(WinThread, SuspendedThreadStartsOnResume)
{
    std::atomic<bool> ran{false};
    DWORD number = 0;
    HANDLE thread = Start(
        [&ran] {
            ran = true;
            return DWORD(0);
        },
        CREATE_SUSPENDED, 0, &number);
    ASSERT_NE(thread, nullptr);
    // The thread exists, has been named, and sleeps at its start without running the function.
    const std::string name = "Win (Win " + std::to_string(number) + ")";
    pid_t waiting = 0;
    ASSERT_TRUE(Eventually([&] { return (waiting = QvTest::ThreadNamed(name)) != 0 && QvTest::IsAsleep(waiting); }));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(ResumeThread(thread), 0u);
    CloseHandle(thread);
}

struct UnwindWitness {
    std::atomic<bool>* destroyed;
    ~UnwindWitness() { *destroyed = true; }
};

TEST(WinThread, TerminateThreadStopsTheThreadWithoutUnwindingIt)
{
    std::atomic<int> rounds{0};
    std::atomic<bool> destroyed{false};
    std::atomic<bool> caught{false};
    std::atomic<pid_t> kernelId{0};
    HANDLE thread = Start([&]() -> DWORD {
        kernelId = QvTest::KernelThreadId();
        try {
            UnwindWitness witness{&destroyed};
            for (;;) {
                Sleep(1);
                ++rounds;
            }
        } catch (...) {
            caught = true;  // a catch-all that swallows everything, as engine code may have
        }
        return 1;
    });
    const DWORD number = static_cast<ThreadHANDLE*>(thread)->MacThreadID();
    ASSERT_TRUE(Eventually([&] { return rounds.load() > 2; }));
    EXPECT_EQ(TerminateThread(thread, 77), TRUE);
    // Ended at once for everyone else.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    auto* handle = static_cast<ThreadHANDLE*>(thread);
    EXPECT_EQ(handle->MacExitCode(), 77u);
    EXPECT_EQ(VRK::GetThreadHANDLEByID(number), nullptr);
    // The thread itself stops at its next sleep, and nothing on it runs any more: it sleeps in
    // pause(), which nothing wakes it from.
    ASSERT_TRUE(Eventually([&] { return handle->MacIsParked(); }));
    const int stoppedAt = rounds.load();
    ASSERT_TRUE(Eventually([&] { return QvTest::BlockedInSystemCall(kernelId) == SYS_pause; }));
    EXPECT_EQ(rounds.load(), stoppedAt);
    EXPECT_FALSE(destroyed.load());
    EXPECT_FALSE(caught.load());
    // A second termination finds it ended.
    EXPECT_EQ(TerminateThread(thread, 78), FALSE);
    EXPECT_EQ(handle->MacExitCode(), 77u);
    EXPECT_EQ(CloseHandle(thread), TRUE);
}

TEST(WinThread, TerminateThreadBadInput)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE closed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(closed);
    int local = 0;
    const struct {
        HANDLE handle;
        Outcome expected;
    } cases[] = {
        {nullptr, {FALSE, 0xDEAD}},
        {INVALID_HANDLE_VALUE, {FALSE, ERROR_INVALID_HANDLE}},
        {event, {FALSE, ERROR_INVALID_HANDLE}},
        {closed, {FALSE, ERROR_INVALID_HANDLE}},
        {&local, {FALSE, ERROR_INVALID_HANDLE}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Observe([&] { return TerminateThread(c.handle, 1); }), c.expected) << c.handle;
        EXPECT_EQ(Observe([&] { return ResumeThread(c.handle); }), (Outcome{0xFFFFFFFF, ERROR_INVALID_HANDLE}));
    }
    CloseHandle(event);
}

// A message-queue stand-in: the queue is only an address here.
struct FakeQueues {
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> ended{0};
    static inline int defaultQueue = 0;
    static CWin32MSGQueue* Create(ThreadHANDLE*)
    {
        ++made;
        return reinterpret_cast<CWin32MSGQueue*>(new int(0));
    }
    static void Destroy(CWin32MSGQueue* queue)
    {
        ++ended;
        delete reinterpret_cast<int*>(queue);
    }
};

TEST(WinThread, EachEmulatedThreadHasItsOwnMessageQueue)
{
    VRK::MsgQueueProvider provider;
    provider.create = FakeQueues::Create;
    provider.destroy = FakeQueues::Destroy;
    provider.defaultQueue = reinterpret_cast<CWin32MSGQueue*>(&FakeQueues::defaultQueue);
    VRK::SetMsgQueueProvider(provider);

    std::atomic<bool> release{false};
    std::atomic<CWin32MSGQueue*> seenInside{nullptr};
    HANDLE thread = Start([&] {
        seenInside = VRK::GetCurrentThreadMsgQueue();
        while (!release.load())
            Sleep(1);
        return DWORD(0);
    });
    auto* handle = static_cast<ThreadHANDLE*>(thread);
    const DWORD number = handle->MacThreadID();
    ASSERT_TRUE(Eventually([&] { return seenInside != nullptr; }));
    EXPECT_EQ(seenInside, handle->MacMsgQueue());
    EXPECT_NE(seenInside, VRK::DefaultMessageQueue());
    EXPECT_EQ(VRK::GetMsgQueueByThreadID(number), seenInside);
    EXPECT_EQ(VRK::GetCurrentThreadMsgQueue(), VRK::DefaultMessageQueue());  // the main thread's
    release = true;
    WaitForSingleObject(thread, INFINITE);
    // Posting to a thread that has ended reaches the default queue.
    EXPECT_EQ(VRK::GetMsgQueueByThreadID(number), VRK::DefaultMessageQueue());
    const int endedBefore = FakeQueues::ended.load();
    CloseHandle(thread);
    // The queue goes with the handle (the last hold may be the ending thread's own).
    EXPECT_TRUE(Eventually([&] { return FakeQueues::ended.load() == endedBefore + 1; }));
    VRK::SetMsgQueueProvider({});
}

// Real queues whose end can be seen.
struct CountedQueues {
    static inline std::atomic<int> ended{0};
    static CWin32MSGQueue* Create(ThreadHANDLE*) { return new CWin32MSGQueue; }
    static void Destroy(CWin32MSGQueue* queue)
    {
        delete queue;
        ++ended;
    }
};

// A send gives up when the application stops (here it never ran, as at shutdown) and leaves its
// message queued; its thread then ends and the thread's queue goes with the handle. Handling the
// message afterwards must not wake the queue that is gone.
TEST(WinThread, ASendAbandonedAtShutdownLeavesItsSendersQueueAlone)
{
    VRK::MsgQueueProvider provider;
    provider.create = CountedQueues::Create;
    provider.destroy = CountedQueues::Destroy;
    VRK::SetMsgQueueProvider(provider);
    CWin32MSGQueue target;
    for (int round = 0; round < 3; ++round) {
        const int endedBefore = CountedQueues::ended.load();
        HANDLE sender = Start([&target] { return DWORD(target.Send(nullptr, 0x8000, 1, 2, true, false)); });
        ASSERT_EQ(WaitForSingleObject(sender, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(static_cast<ThreadHANDLE*>(sender)->MacExitCode(), 0u) << "a send abandoned at shutdown returns 0";
        CloseHandle(sender);
        ASSERT_TRUE(Eventually([&] { return CountedQueues::ended.load() == endedBefore + 1; }));
        // The message is handled now (no window: the result is 0 and goes nowhere).
        target.ProcessSendQ();
    }
    VRK::SetMsgQueueProvider({});
}

}  // namespace
