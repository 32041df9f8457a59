// Events, semaphores, mutexes and critical sections: Windows calls with their results and
// last-error values.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.WinSync.h"
#include "tests/VRK3/Private/Emu/Win/KernelTestSupport.h"

using KernelTest::Eventually;
using KernelTest::Observe;
using KernelTest::Outcome;
using KernelTest::Start;

namespace {

// The cast is unchecked: pass only a live semaphore handle.
LONG SemaphoreCount(HANDLE semaphore) { return LONG(static_cast<SemaphoreHANDLE*>(semaphore)->MacCount()); }

TEST(Events, NamedEventsAreFoundByName)
{
    // A marker value, to tell "left alone" from "set to 0".
    SetLastError(42);
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, L"Sim.Lock");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 42u);  // a new object leaves the last error alone
    // The wide and the narrow form share one set of names, so this finds the first event and
    // returns the same handle value.
    HANDLE again = CreateEventA(nullptr, FALSE, TRUE, "Sim.Lock");
    EXPECT_EQ(again, first);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // The second creation's arguments do not change the object.
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);

    // Opening by name is a reference of its own: the object lives until both are closed.
    EXPECT_EQ(CloseHandle(first), TRUE);
    // The first close gave up one of two references, so the object still works through the other.
    // Only the second close makes the handle invalid.
    EXPECT_EQ(SetEvent(again), TRUE);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
    EXPECT_EQ(CloseHandle(again), TRUE);
    EXPECT_EQ(Observe([&] { return SetEvent(again); }), (Outcome{FALSE, ERROR_INVALID_HANDLE}));

    // Once closed, the name is free again.
    SetLastError(0);
    HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, L"Sim.Lock");
    // Still 0, not ERROR_ALREADY_EXISTS, which shows that a new event was made.
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(fresh);
}

TEST(Events, NamesOfOtherKindsAndUnnamedObjects)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"Shared");
    // Events and semaphores share their names: a name held by the other kind gives null and
    // ERROR_INVALID_HANDLE, whichever kind came first.
    EXPECT_EQ(Observe([] { return CreateSemaphoreW(nullptr, 0, 1, L"Shared") != nullptr; }),
              (Outcome{0, ERROR_INVALID_HANDLE}));
    HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 1, L"Counter");
    EXPECT_EQ(Observe([] { return CreateEventW(nullptr, FALSE, FALSE, L"Counter") != nullptr; }),
              (Outcome{0, ERROR_INVALID_HANDLE}));
    HANDLE semaphoreAgain = CreateSemaphoreA(nullptr, 0, 1, "Counter");
    EXPECT_EQ(semaphoreAgain, semaphore);

    // Mutex names are only kept: every creation makes a new mutex.
    HANDLE mutexA = CreateMutexW(nullptr, FALSE, L"Mixer");
    HANDLE mutexB = CreateMutexW(nullptr, FALSE, L"Mixer");
    EXPECT_NE(mutexA, mutexB);
    ASSERT_EQ(WaitForSingleObject(mutexA, 0), WAIT_OBJECT_0);
    // This thread holds mutexA. If both names led to one mutex, the other thread's wait would time
    // out; it succeeds, so the two are independent. The wait's result travels back as the thread's
    // exit code.
    HANDLE other = Start([&] { return WaitForSingleObject(mutexB, 0); });
    WaitForSingleObject(other, INFINITE);
    EXPECT_EQ(static_cast<ThreadHANDLE*>(other)->MacExitCode(), WAIT_OBJECT_0);
    CloseHandle(other);
    EXPECT_EQ(std::wstring(static_cast<SyncPrimitive*>(mutexA)->MacName()), L"Mixer");

    // An empty name is no name: two unnamed objects, never another object found by "".
    HANDLE unnamedMutex = CreateMutexW(nullptr, FALSE, nullptr);
    SetLastError(0);
    HANDLE emptyA = CreateEventW(nullptr, FALSE, FALSE, L"");
    HANDLE emptyB = CreateEventA(nullptr, FALSE, FALSE, "");
    ASSERT_NE(emptyA, nullptr);
    ASSERT_NE(emptyB, nullptr);
    EXPECT_NE(emptyA, emptyB);
    EXPECT_EQ(GetLastError(), 0u);

    // Names longer than 259 characters do not fit; mutex names are cut.
    const std::wstring longName(300, L'x');
    // 300 characters are refused for events and semaphores, and exactly 259 are accepted. A mutex
    // with the long name is still made and keeps the first 259.
    EXPECT_EQ(Observe([&] { return CreateEventW(nullptr, FALSE, FALSE, longName.c_str()) != nullptr; }),
              (Outcome{0, ERROR_FILENAME_EXCED_RANGE}));
    EXPECT_EQ(Observe([&] { return CreateSemaphoreW(nullptr, 0, 1, longName.c_str()) != nullptr; }),
              (Outcome{0, ERROR_FILENAME_EXCED_RANGE}));
    const std::wstring exact(259, L'y');
    HANDLE fits = CreateEventW(nullptr, FALSE, FALSE, exact.c_str());
    EXPECT_NE(fits, nullptr);
    HANDLE longMutex = CreateMutexW(nullptr, FALSE, longName.c_str());
    ASSERT_NE(longMutex, nullptr);
    EXPECT_EQ(std::wstring(static_cast<SyncPrimitive*>(longMutex)->MacName()), longName.substr(0, 259));

    // Narrow names are UTF-8.
    HANDLE wide = CreateEventW(nullptr, FALSE, FALSE, L"Fl\u00fcgel");
    // C3 BC is the UTF-8 form of U+00FC, so the narrow name finds the event made with the wide
    // one.
    EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "Fl\xc3\xbcgel"), wide);

    ReleaseMutex(mutexA);
    // semaphore and semaphoreAgain are the same value, and wide is listed twice: each creation
    // that found an existing object added a reference, and each reference needs its own close.
    for (HANDLE h : {event, semaphore, semaphoreAgain, mutexA, mutexB, unnamedMutex, emptyA, emptyB, fits, longMutex,
                     wide, wide})
        CloseHandle(h);
}

TEST(Events, ManualResetReleasesEveryoneAndStaysSet)
{
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> released{0};
    std::vector<HANDLE> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(Start([&] {
            // Counts only waits that ended in a signal, so a failed wait shows as a total below 3.
            if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0)
                ++released;
            return DWORD(0);
        }));
    // All three asleep in the wait, not merely started.
    ASSERT_TRUE(Eventually([&] { return static_cast<EventHANDLE*>(event)->MacWaiterCount() == 3; }));
    EXPECT_EQ(SetEvent(event), TRUE);
    for (HANDLE waiter : waiters) {
        // Every thread is waited for before the test goes on, since the lambdas use the locals
        // event and released by reference.
        WaitForSingleObject(waiter, INFINITE);
        CloseHandle(waiter);
    }
    EXPECT_EQ(released.load(), 3);
    // A manual-reset event is not used up by the three waits: it stays set until ResetEvent.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(ResetEvent(event), TRUE);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Events, AutoResetSetReleasesEverySleeperOnce)
{
    // Created set and auto-reset: the first wait succeeds and resets it, so the second times out.
    HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

    // Every thread asleep on the event when it is set is released; the event ends up reset.
    std::atomic<int> asleep{0};
    std::atomic<int> released{0};
    std::vector<HANDLE> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(Start([&] {
            ++asleep;
            if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0)
                ++released;
            return DWORD(0);
        }));
    ASSERT_TRUE(Eventually([&] { return asleep.load() == 3; }));
    // Needed as well as the asleep count, which is raised just before the wait. If the event were
    // set while a thread was still on its way, that thread could miss the release and sleep for
    // good.
    ASSERT_TRUE(Eventually([&] { return static_cast<EventHANDLE*>(event)->MacWaiterCount() == 3; }));
    SetEvent(event);
    for (HANDLE waiter : waiters) {
        WaitForSingleObject(waiter, INFINITE);
        CloseHandle(waiter);
    }
    EXPECT_EQ(released.load(), 3);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Events, PulseReleasesOnlyWhoIsWaiting)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // A pulse with nobody waiting leaves no trace: the waits that follow time out.
    EXPECT_EQ(PulseEvent(event), TRUE);  // nobody waits
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);

    // 0xDEAD is none of the wait results, so the final check fails if the thread never stored one.
    std::atomic<DWORD> result{0xDEAD};
    HANDLE waiter = Start([&] {
        result = WaitForSingleObject(event, INFINITE);
        return DWORD(0);
    });
    // The pulse must come after the thread is asleep. An earlier one would be lost, and the
    // endless wait for the thread below would never return.
    ASSERT_TRUE(Eventually([&] { return static_cast<EventHANDLE*>(event)->MacWaiterCount() == 1; }));
    PulseEvent(event);
    WaitForSingleObject(waiter, INFINITE);
    CloseHandle(waiter);
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Events, SignalSlotAndTheExForm)
{
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // An event handle points to an object that can be used through its HANDLE_Mac base; Signal on
    // it sets the event.
    auto* object = static_cast<HANDLE_Mac*>(event);
    EXPECT_EQ(Observe([&] { return object->Signal(); }), (Outcome{TRUE, 0}));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // Fails although the event is set: called on the object itself, this form does not wait on an
    // event.
    EXPECT_EQ(object->WaitForSingleObjectEx(0), WAIT_FAILED);
    CloseHandle(event);
}

TEST(Semaphores, CountsLimitsAndErrorCodes)
{
    // A semaphore is made only if the maximum is at least 1 and the initial count lies between 0
    // and the maximum, both included. 2/2 is accepted; 3/2 and 0/0 are not.
    const struct {
        LONG initial;
        LONG maximum;
        bool made;
    } creations[] = {{0, 1, true}, {2, 2, true}, {-1, 2, false}, {0, 0, false}, {0, -3, false}, {3, 2, false}};
    for (const auto& c : creations) {
        SetLastError(0);
        HANDLE semaphore = CreateSemaphoreA(nullptr, c.initial, c.maximum, nullptr);
        EXPECT_EQ(semaphore != nullptr, c.made) << c.initial << "/" << c.maximum;
        EXPECT_EQ(GetLastError(), c.made ? 0u : DWORD(ERROR_BAD_ARGUMENTS));
        if (semaphore != nullptr) {
            EXPECT_EQ(SemaphoreCount(semaphore), c.initial);
            CloseHandle(semaphore);
        }
    }

    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 2, nullptr);
    LONG previous = -1;
    // Past the maximum: the releases that fit are made, the call fails with the last error 103.
    EXPECT_EQ(Observe([&] { return ReleaseSemaphore(semaphore, 3, &previous); }),
              (Outcome{FALSE, ERROR_TOO_MANY_SEM_REQUESTS}));
    // The count before the call, filled in even though the call fails. Of the three releases asked
    // for two fit, so the count goes from 0 to the maximum of 2 and stays there.
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(SemaphoreCount(semaphore), 2);
    // Zero and negative release counts are refused as bad arguments.
    EXPECT_EQ(Observe([&] { return ReleaseSemaphore(semaphore, 0, nullptr); }), (Outcome{FALSE, ERROR_BAD_ARGUMENTS}));
    EXPECT_EQ(Observe([&] { return ReleaseSemaphore(semaphore, -1, nullptr); }),
              (Outcome{FALSE, ERROR_BAD_ARGUMENTS}));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    EXPECT_EQ(Observe([&] { return ReleaseSemaphore(semaphore, 2, nullptr); }), (Outcome{TRUE, 0}));
    EXPECT_EQ(SemaphoreCount(semaphore), 2);
    // A very long finite timeout is a long wait, not a few microseconds.
    WaitForSingleObject(semaphore, 0);
    // Together with the wait before it, this takes the count from 2 to 0, so the thread below has
    // to sleep.
    WaitForSingleObject(semaphore, 0);
    std::atomic<DWORD> result{0xDEAD};
    std::atomic<pid_t> waiting{0};
    HANDLE waiter = Start([&] {
        waiting = QvTest::KernelThreadId();
        // One of the largest timeouts that is not INFINITE: 0xFFFFFFF0 ms is about 49.7 days. If
        // it overflowed in a conversion to a smaller unit, the wait would end early and change the
        // result.
        result = WaitForSingleObject(semaphore, 0xFFFFFFF0);
        return DWORD(0);
    });
    // Seen asleep after it set out to wait: blocked in the wait, which has not returned.
    ASSERT_TRUE(Eventually([&] { return waiting != 0 && QvTest::IsAsleep(waiting); }));
    EXPECT_EQ(result.load(), 0xDEADu);
    ReleaseSemaphore(semaphore, 1, nullptr);
    WaitForSingleObject(waiter, INFINITE);
    CloseHandle(waiter);
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
    CloseHandle(semaphore);
}

TEST(Semaphores, ProducersAndConsumers)
{
    // The maximum of 1000 is above the 400 releases made in all, so no release can fail however
    // late the consumers run.
    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1000, nullptr);
    std::atomic<int> taken{0};
    std::vector<HANDLE> threads;
    // Four producers and four consumers with 100 steps each. The numbers match, so every endless
    // wait is met by a release and all threads finish.
    for (int i = 0; i < 4; ++i) {
        threads.push_back(Start([&] {
            for (int n = 0; n < 100; ++n)
                ReleaseSemaphore(semaphore, 1, nullptr);
            return DWORD(0);
        }));
        threads.push_back(Start([&] {
            for (int n = 0; n < 100; ++n) {
                if (WaitForSingleObject(semaphore, INFINITE) == WAIT_OBJECT_0)
                    ++taken;
            }
            return DWORD(0);
        }));
    }
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    EXPECT_EQ(taken.load(), 400);
    // 400 taken and nothing left over: no release was lost and none let two waiters through.
    EXPECT_EQ(SemaphoreCount(semaphore), 0);
    CloseHandle(semaphore);
}

TEST(Mutexes, OwnershipAndRecursion)
{
    // TRUE makes the calling thread the owner from the start, which counts as the first of three
    // holds.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    // The creator owns it: its waits succeed at once and each needs a release, plus the creation.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
    Outcome otherRelease{};
    DWORD otherWait = 0;
    // Tries a release and then a wait from a thread that does not own the mutex. That thread has
    // ended before the results are read, so they can be plain variables.
    auto fromOther = [&] {
        HANDLE thread = Start([&] {
            otherRelease = Observe([&] { return ReleaseMutex(mutex); });
            otherWait = WaitForSingleObject(mutex, 0);
            // Gives the mutex back if the wait got it, so the probe leaves the mutex as it found
            // it.
            if (otherWait == WAIT_OBJECT_0)
                ReleaseMutex(mutex);
            return DWORD(0);
        });
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    };
    fromOther();
    EXPECT_EQ(otherRelease, (Outcome{FALSE, ERROR_NOT_OWNER}));
    EXPECT_EQ(otherWait, WAIT_TIMEOUT);
    // Three holds, one from the creation and two from the waits. Before each release the probe
    // shows that the mutex is still held, so no release but the last may free it.
    for (int i = 0; i < 3; ++i) {
        fromOther();
        EXPECT_EQ(otherWait, WAIT_TIMEOUT) << i;
        EXPECT_EQ(Observe([&] { return ReleaseMutex(mutex); }), (Outcome{TRUE, 0}));
    }
    fromOther();
    EXPECT_EQ(otherWait, WAIT_OBJECT_0);
    // All holds are gone, so one release too many fails; Signal on the object acts as a release
    // and fails in the same way.
    EXPECT_EQ(Observe([&] { return ReleaseMutex(mutex); }), (Outcome{FALSE, ERROR_NOT_OWNER}));
    EXPECT_EQ(Observe([&] { return static_cast<HANDLE_Mac*>(mutex)->Signal(); }), (Outcome{FALSE, ERROR_NOT_OWNER}));
    CloseHandle(mutex);

    // The descriptor points at the structure itself simply to have a pointer that is not null.
    // Such a creation is refused, with the last error left alone, while attributes without a
    // descriptor are accepted.
    SECURITY_ATTRIBUTES withDescriptor{sizeof(SECURITY_ATTRIBUTES), &withDescriptor, FALSE};
    EXPECT_EQ(Observe([&] { return CreateMutexA(&withDescriptor, FALSE, nullptr) != nullptr; }), (Outcome{0, 0xDEAD}));
    SECURITY_ATTRIBUTES plain{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    HANDLE allowed = CreateMutexA(&plain, FALSE, nullptr);
    EXPECT_NE(allowed, nullptr);
    CloseHandle(allowed);
}

TEST(Mutexes, ExcludeEachOther)
{
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    int shared = 0;  // deliberately unsynchronised but for the mutex
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(Start([&] {
            for (int n = 0; n < 200; ++n) {
                WaitForSingleObject(mutex, INFINITE);
                // Reading and writing in two separate steps means that two threads inside at once
                // could lose an update, which would leave the total below 4 x 200 = 800.
                const int seen = shared;
                shared = seen + 1;
                ReleaseMutex(mutex);
            }
            return DWORD(0);
        }));
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    EXPECT_EQ(shared, 800);
    CloseHandle(mutex);
}

TEST(CriticalSections, RecursiveAndExclusive)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    // The state right after initialisation: nobody holds the section, and its semaphore already
    // exists.
    EXPECT_EQ(section.SpinCount, 150u);
    EXPECT_EQ(section.LockCount, 0);
    EXPECT_EQ(section.OwningThread, nullptr);
    EXPECT_NE(section.LockSemaphore, nullptr);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);  // recursive entry succeeds at once
    // Two entries need two leaves. With one too few, the threads started below would wait for
    // ever.
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);

    int shared = 0;
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(Start([&] {
            for (int n = 0; n < 500; ++n) {
                EnterCriticalSection(&section);
                const int seen = shared;
                shared = seen + 1;
                LeaveCriticalSection(&section);
            }
            return DWORD(0);
        }));
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    EXPECT_EQ(shared, 2000);
    // Deleted only after all threads have ended. The delete clears the semaphore pointer and the
    // spin count, which is what lets a second delete find nothing to do.
    DeleteCriticalSection(&section);
    EXPECT_EQ(section.LockSemaphore, nullptr);
    EXPECT_EQ(section.SpinCount, 0u);
    DeleteCriticalSection(&section);  // a second delete finds nothing to free
}

TEST(SyncObjects, WrongKindsAndDeadHandles)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    // Closed straight away, so that the cases below have a handle value that was valid once.
    HANDLE closed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(closed);
    int notAHandle = 0;
    const Outcome invalid{FALSE, ERROR_INVALID_HANDLE};
    // Each call gets null, a live object of another kind, a closed handle or a pointer that never
    // was a handle. All must give the same outcome: FALSE with ERROR_INVALID_HANDLE.
    const struct {
        const char* what;
        std::function<DWORD()> call;
    } cases[] = {
        {"SetEvent(null)", [&] { return SetEvent(nullptr); }},
        {"ResetEvent(null)", [&] { return ResetEvent(nullptr); }},
        {"PulseEvent(null)", [&] { return PulseEvent(nullptr); }},
        {"SetEvent(semaphore)", [&] { return SetEvent(semaphore); }},
        {"ResetEvent(mutex)", [&] { return ResetEvent(mutex); }},
        {"PulseEvent(closed)", [&] { return PulseEvent(closed); }},
        {"SetEvent(not a handle)", [&] { return SetEvent(&notAHandle); }},
        {"ReleaseSemaphore(null)", [&] { return ReleaseSemaphore(nullptr, 1, nullptr); }},
        {"ReleaseSemaphore(event)", [&] { return ReleaseSemaphore(event, 1, nullptr); }},
        {"ReleaseSemaphore(mutex)", [&] { return ReleaseSemaphore(mutex, 1, nullptr); }},
        {"ReleaseSemaphore(closed)", [&] { return ReleaseSemaphore(closed, 1, nullptr); }},
        {"ReleaseMutex(null)", [&] { return ReleaseMutex(nullptr); }},
        {"ReleaseMutex(semaphore)", [&] { return ReleaseMutex(semaphore); }},
        {"ReleaseMutex(INVALID_HANDLE_VALUE)", [&] { return ReleaseMutex(INVALID_HANDLE_VALUE); }},
        {"ReleaseMutex(closed)", [&] { return ReleaseMutex(closed); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Observe(c.call), invalid) << c.what;
    // None of them touched the good objects.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    // The event was not set, and the semaphore still has the single count it was created with.
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    for (HANDLE h : {event, semaphore, mutex})
        CloseHandle(h);
}

}  // namespace
