// WaitForSingleObject and WaitForMultipleObjects over every kind of object, as a table of cases.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.WinSync.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "tests/VRK3/Private/Emu/Win/KernelTestSupport.h"

using KernelTest::Observe;
using KernelTest::Outcome;
using KernelTest::Start;

namespace {

// Runs WaitForSingleObject and WaitForMultipleObjects over a table of object mixes, checking both
// the result and the state the objects are left in. Each case builds its objects anew, waits on
// the test thread, then probes the handles from other threads, so a mutex the test thread took
// shows as unavailable. Helper threads that hold a mutex, or stand for a running thread, loop on a
// release flag that must be set before they are joined. The remaining tests cover 64-object waits,
// wake-up by another thread, rejected arguments and closing an event during a wait.
enum class Obj {
    Null,
    AutoSet,
    AutoUnset,
    ManualSet,
    ManualUnset,
    SemOne,
    SemZero,
    MutexFree,
    MutexHeldElsewhere,   // owned by a thread that is still running
    MutexAbandoned,       // owned by a thread that has ended without releasing it
    ThreadEnded,
    ThreadRunning,
};

// Single waits on the first object alone; Any and All pass the whole array with the wait-all
// argument FALSE or TRUE.
enum class Mode { Single, Any, All };

// The objects of one case, with the threads that hold or are them.
class Objects {
public:
    explicit Objects(const std::vector<Obj>& kinds)
    {
        // Handles are kept in the order of the kinds, nulls included, so index i means the same
        // object in both lists. The table test depends on this when it looks for mutexes to
        // release.
        for (Obj kind : kinds)
            mHandles.push_back(Make(kind));
    }
    ~Objects()
    {
        // Has to come before the joins: the helpers loop until they see this flag, and the
        // infinite waits below would not end without it.
        mRelease = true;
        for (HANDLE helper : mHelpers) {
            WaitForSingleObject(helper, INFINITE);
            CloseHandle(helper);
        }
        // These handles are also in mHandles, so they are only joined here; the last loop closes
        // them. The handles in mHelpers are in no other list and are closed at their join.
        for (HANDLE running : mRunning)
            WaitForSingleObject(running, INFINITE);
        // A Null entry passes nullptr to CloseHandle, which accepts it, as BadInput checks.
        for (HANDLE handle : mHandles)
            CloseHandle(handle);
    }
    const std::vector<HANDLE>& Handles() const { return mHandles; }

    // '1' when a 0-ms wait from another thread succeeds now, '0' when not, '-' for null.
    std::string Availability() const
    {
        // Gives one character per handle, in order. After a successful wait for {ManualSet,
        // SemOne, Null} it reads "10-": the manual event stays set, the semaphore went from 1 to
        // 0, and the null is not probed. A probe that succeeds uses up an auto-reset event or a
        // semaphore unit, so a second call may differ from the first.
        std::string states;
        for (HANDLE handle : mHandles) {
            if (handle == nullptr) {
                states += '-';
                continue;
            }
            DWORD result = 0;
            // The probe needs a thread of its own because a mutex can be taken again by its owner:
            // from the test thread, a mutex the case had just acquired would look free. The join
            // below keeps the captured references valid.
            HANDLE probe = Start([&] {
                result = WaitForSingleObject(handle, 0);
                // A probe that took a mutex gives it back, so the probe leaves no trace.
                ReleaseMutex(handle);
                return DWORD(0);
            });
            WaitForSingleObject(probe, INFINITE);
            CloseHandle(probe);
            // A timeout and a failed wait both count as '0'.
            states += result == WAIT_OBJECT_0 ? '1' : '0';
        }
        return states;
    }

private:
    HANDLE Make(Obj kind)
    {
        switch (kind) {
        case Obj::Null: return nullptr;
        // The second argument picks manual reset and the third the initial state, so FALSE, TRUE
        // is an auto-reset event that starts set.
        case Obj::AutoSet: return CreateEventA(nullptr, FALSE, TRUE, nullptr);
        case Obj::AutoUnset: return CreateEventA(nullptr, FALSE, FALSE, nullptr);
        case Obj::ManualSet: return CreateEventA(nullptr, TRUE, TRUE, nullptr);
        case Obj::ManualUnset: return CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // The count starts at 1 of at most 5, so a single successful wait leaves nothing for the
        // probe.
        case Obj::SemOne: return CreateSemaphoreA(nullptr, 1, 5, nullptr);
        case Obj::SemZero: return CreateSemaphoreA(nullptr, 0, 5, nullptr);
        case Obj::MutexFree: return CreateMutexA(nullptr, FALSE, nullptr);
        case Obj::MutexHeldElsewhere:
        case Obj::MutexAbandoned: {
            HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
            // The helper touches this stack variable once, and Make waits for that store. A helper
            // that stays on after Make returns uses only its copied values and mRelease.
            std::atomic<bool> taken{false};
            const bool stays = kind == Obj::MutexHeldElsewhere;
            HANDLE owner = Start([this, mutex, &taken, stays] {
                WaitForSingleObject(mutex, INFINITE);
                taken = true;
                while (stays && !mRelease.load())
                    Sleep(1);
                return DWORD(0);  // never released: an abandoned mutex when the thread ends
            });
            // Without this the wait under test could reach the mutex before its intended owner
            // does.
            KernelTest::Eventually([&] { return taken.load(); });
            if (stays)
                mHelpers.push_back(owner);
            else {
                // The owner must have ended before the handle is handed out, or the case would
                // test a held mutex instead of an abandoned one.
                WaitForSingleObject(owner, INFINITE);
                CloseHandle(owner);
            }
            return mutex;
        }
        case Obj::ThreadEnded: {
            HANDLE thread = Start([] { return DWORD(0); });
            // An ended thread stays signalled however often it is waited on, so this wait takes
            // nothing from the case and the probe still finds '1'.
            WaitForSingleObject(thread, INFINITE);
            return thread;
        }
        case Obj::ThreadRunning:
            // The handle goes into mRunning for the join and, through the constructor, into
            // mHandles for the close.
            mRunning.push_back(Start([this] {
                while (!mRelease.load())
                    Sleep(1);
                return DWORD(0);
            }));
            return mRunning.back();
        }
        // Reached only by a value outside the enum, since each kind above returns.
        return nullptr;
    }

    std::vector<HANDLE> mHandles;
    std::vector<HANDLE> mHelpers;
    std::vector<HANDLE> mRunning;
    // Declared last but still initialised before the constructor body runs, so the threads started
    // by Make find it false.
    std::atomic<bool> mRelease{false};
};

// One row of the table. availableAfter holds a character per entry of objects, in the form
// Availability returns.
struct WaitCase {
    const char* what;
    Mode mode;
    std::vector<Obj> objects;
    DWORD milliseconds;
    DWORD expected;
    std::string availableAfter;
};

// The same pair shows how the timeout matters: {AutoUnset, AutoSet} in Any mode with 10 ms returns
// index 1 and leaves "00", as the set event was consumed. With 0 ms it returns WAIT_TIMEOUT and
// leaves "01", the second event untouched.
const WaitCase kCases[] = {
    // One object.
    {"null handle", Mode::Single, {Obj::Null}, INFINITE, WAIT_OBJECT_0, "-"},
    {"auto event set, 0 ms", Mode::Single, {Obj::AutoSet}, 0, WAIT_OBJECT_0, "0"},
    {"auto event set, infinite", Mode::Single, {Obj::AutoSet}, INFINITE, WAIT_OBJECT_0, "0"},
    {"auto event unset, 0 ms", Mode::Single, {Obj::AutoUnset}, 0, WAIT_TIMEOUT, "0"},
    {"auto event unset, 1 ms", Mode::Single, {Obj::AutoUnset}, 1, WAIT_TIMEOUT, "0"},
    {"auto event unset, 20 ms", Mode::Single, {Obj::AutoUnset}, 20, WAIT_TIMEOUT, "0"},
    {"manual event set, 0 ms", Mode::Single, {Obj::ManualSet}, 0, WAIT_OBJECT_0, "1"},
    {"manual event set, infinite", Mode::Single, {Obj::ManualSet}, INFINITE, WAIT_OBJECT_0, "1"},
    {"manual event unset, 5 ms", Mode::Single, {Obj::ManualUnset}, 5, WAIT_TIMEOUT, "0"},
    {"semaphore 1, 0 ms", Mode::Single, {Obj::SemOne}, 0, WAIT_OBJECT_0, "0"},
    {"semaphore 0, 1 ms", Mode::Single, {Obj::SemZero}, 1, WAIT_TIMEOUT, "0"},
    {"semaphore 0, 10 ms", Mode::Single, {Obj::SemZero}, 10, WAIT_TIMEOUT, "0"},
    {"free mutex, infinite", Mode::Single, {Obj::MutexFree}, INFINITE, WAIT_OBJECT_0, "0"},
    {"mutex held by a running thread, 5 ms", Mode::Single, {Obj::MutexHeldElsewhere}, 5, WAIT_TIMEOUT, "0"},
    // A mutex whose owner ended stays held; no wait reports it abandoned.
    {"abandoned mutex, 0 ms", Mode::Single, {Obj::MutexAbandoned}, 0, WAIT_TIMEOUT, "0"},
    {"abandoned mutex, 5 ms", Mode::Single, {Obj::MutexAbandoned}, 5, WAIT_TIMEOUT, "0"},
    {"ended thread, 0 ms", Mode::Single, {Obj::ThreadEnded}, 0, WAIT_OBJECT_0, "1"},
    {"running thread, 0 ms", Mode::Single, {Obj::ThreadRunning}, 0, WAIT_TIMEOUT, "0"},
    {"running thread, 3 ms", Mode::Single, {Obj::ThreadRunning}, 3, WAIT_TIMEOUT, "0"},

    // Wait for any.
    {"any: null first", Mode::Any, {Obj::Null, Obj::AutoUnset}, 0, WAIT_OBJECT_0, "-0"},
    {"any: second signalled, 10 ms", Mode::Any, {Obj::AutoUnset, Obj::AutoSet}, 10, WAIT_OBJECT_0 + 1, "00"},
    {"any: second signalled, infinite", Mode::Any, {Obj::AutoUnset, Obj::AutoSet}, INFINITE, WAIT_OBJECT_0 + 1,
     "00"},
    {"any: 0 ms looks at the first only", Mode::Any, {Obj::AutoUnset, Obj::AutoSet}, 0, WAIT_TIMEOUT, "01"},
    {"any: 0 ms, first signalled", Mode::Any, {Obj::AutoSet, Obj::AutoSet}, 0, WAIT_OBJECT_0, "01"},
    {"any: none, 10 ms", Mode::Any, {Obj::AutoUnset, Obj::ManualUnset}, 10, WAIT_TIMEOUT, "00"},
    {"any: ended thread after an empty semaphore", Mode::Any, {Obj::SemZero, Obj::ThreadEnded}, INFINITE,
     WAIT_OBJECT_0 + 1, "01"},
    {"any: abandoned mutex never answers", Mode::Any, {Obj::MutexAbandoned, Obj::ManualSet}, INFINITE,
     WAIT_OBJECT_0 + 1, "01"},

    // Wait for all.
    {"all: no objects", Mode::All, {}, INFINITE, WAIT_OBJECT_0, ""},
    {"all: no objects, finite", Mode::All, {}, 10, WAIT_OBJECT_0, ""},
    {"all: 0 ms waits on nothing", Mode::All, {Obj::AutoSet, Obj::AutoSet}, 0, WAIT_TIMEOUT, "11"},
    // What was acquired before the timeout stays acquired.
    {"all: one of two, 10 ms", Mode::All, {Obj::AutoSet, Obj::AutoUnset}, 10, WAIT_TIMEOUT, "00"},
    {"all: with a null, 10 ms", Mode::All, {Obj::ManualSet, Obj::SemOne, Obj::Null}, 10, WAIT_OBJECT_0, "10-"},
    {"all: infinite", Mode::All, {Obj::ManualSet, Obj::SemOne}, INFINITE, WAIT_OBJECT_0, "10"},
    {"all: event, mutex, ended thread", Mode::All, {Obj::AutoSet, Obj::MutexFree, Obj::ThreadEnded}, INFINITE,
     WAIT_OBJECT_0, "001"},
    {"all: mutex held elsewhere, 5 ms", Mode::All, {Obj::ManualSet, Obj::MutexHeldElsewhere}, 5, WAIT_TIMEOUT,
     "10"},
    {"all: running thread, 5 ms", Mode::All, {Obj::ThreadEnded, Obj::ThreadRunning}, 5, WAIT_TIMEOUT, "10"},
};

TEST(Waits, TableOfCases)
{
    for (const WaitCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Lives for one iteration, so the helpers of a case are released and joined before the
        // next case starts.
        Objects objects(c.objects);
        const std::vector<HANDLE>& handles = objects.Handles();
        DWORD result = 0;
        switch (c.mode) {
        // A Single row needs at least one object; the rows with an empty list are all in All mode.
        case Mode::Single: result = WaitForSingleObject(handles[0], c.milliseconds); break;
        case Mode::Any:
            result = WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, c.milliseconds);
            break;
        case Mode::All:
            result = WaitForMultipleObjects(DWORD(handles.size()), handles.data(), TRUE, c.milliseconds);
            break;
        }
        EXPECT_EQ(result, c.expected);
        // Must run before the mutexes are released below, which would turn their '0' into '1'.
        EXPECT_EQ(objects.Availability(), c.availableAfter);
        // Give back what the case took on this thread.
        for (size_t i = 0; i < handles.size(); ++i) {
            // MutexFree is the only mutex kind that the waits can give to this thread; the others
            // belong to helpers.
            if (c.objects[i] == Obj::MutexFree)
                ReleaseMutex(handles[i]);
        }
    }
}

TEST(Waits, AllSixtyFourObjects)
{
    std::vector<HANDLE> events;
    // Events 0 to 62 start set. Being manual-reset, they are still set after the first wait times
    // out, so setting number 63 is enough for the second to succeed.
    for (int i = 0; i < MAXIMUM_WAIT_OBJECTS; ++i)
        events.push_back(CreateEventA(nullptr, TRUE, i != 63, nullptr));
    // The last one unset: a 64-wide wait must still wait for it.
    EXPECT_EQ(WaitForMultipleObjects(64, events.data(), TRUE, 10), WAIT_TIMEOUT);
    SetEvent(events[63]);
    // The 20 seconds only bound a failure; a correct wait returns at once.
    EXPECT_EQ(WaitForMultipleObjects(64, events.data(), TRUE, 20000), WAIT_OBJECT_0);
    for (HANDLE event : events)
        ResetEvent(event);
    EXPECT_EQ(WaitForMultipleObjects(64, events.data(), FALSE, 0), WAIT_TIMEOUT);
    // With all other events reset, the result must carry this exact index.
    SetEvent(events[40]);
    EXPECT_EQ(WaitForMultipleObjects(64, events.data(), FALSE, INFINITE), WAIT_OBJECT_0 + 40);
    for (HANDLE event : events)
        CloseHandle(event);
}

TEST(Waits, AWaiterIsReleasedByAnotherThread)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    const HANDLE both[] = {event, semaphore};
    // Each object is set while this thread is asleep in the wait for both.
    const pid_t waiter = QvTest::KernelThreadId();
    // Signals the two objects one after the other. The wait for all cannot finish on the event
    // alone; it also needs the semaphore's unit.
    HANDLE setter = Start([&] {
        KernelTest::Eventually([&] { return QvTest::IsAsleep(waiter); });
        SetEvent(event);
        KernelTest::Eventually([&] { return QvTest::IsAsleep(waiter); });
        ReleaseSemaphore(semaphore, 1, nullptr);
        return DWORD(0);
    });
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
    // The setter uses both handles, so it is joined before they are closed.
    EXPECT_EQ(WaitForSingleObject(setter, INFINITE), WAIT_OBJECT_0);
    for (HANDLE handle : {setter, event, semaphore})
        CloseHandle(handle);
}

TEST(Waits, BadInput)
{
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE closed = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    // The variable keeps the old handle value, which the cases below pass on purpose.
    CloseHandle(closed);
    int notAHandle = 0;
    const HANDLE withClosed[] = {event, closed};
    const HANDLE withBogus[] = {&notAHandle, event};
    const HANDLE withInvalid[] = {event, INVALID_HANDLE_VALUE};
    // The entries are null, which a wait accepts, so the count of 65, one above the limit of 64,
    // is what gets the call refused.
    const HANDLE many[65] = {};
    // Each row pairs a call with its return value and last error, so a right result with a wrong
    // error still fails.
    const struct {
        const char* what;
        std::function<DWORD()> call;
        Outcome expected;
    } cases[] = {
        {"closed handle", [&] { return WaitForSingleObject(closed, 0); }, {WAIT_FAILED, ERROR_INVALID_HANDLE}},
        {"closed handle, infinite", [&] { return WaitForSingleObject(closed, INFINITE); },
         {WAIT_FAILED, ERROR_INVALID_HANDLE}},
        {"not a handle", [&] { return WaitForSingleObject(&notAHandle, INFINITE); },
         {WAIT_FAILED, ERROR_INVALID_HANDLE}},
        {"INVALID_HANDLE_VALUE", [&] { return WaitForSingleObject(INVALID_HANDLE_VALUE, 0); },
         {WAIT_FAILED, ERROR_INVALID_HANDLE}},
        {"any with a closed handle", [&] { return WaitForMultipleObjects(2, withClosed, FALSE, INFINITE); },
         {WAIT_FAILED, ERROR_INVALID_HANDLE}},
        {"all with a made-up handle", [&] { return WaitForMultipleObjects(2, withBogus, TRUE, INFINITE); },
         {WAIT_FAILED, ERROR_INVALID_HANDLE}},
        {"all with INVALID_HANDLE_VALUE", [&] { return WaitForMultipleObjects(2, withInvalid, TRUE, 0); },
         {WAIT_FAILED, ERROR_INVALID_HANDLE}},
        {"65 objects", [&] { return WaitForMultipleObjects(65, many, TRUE, 0); },
         {WAIT_FAILED, ERROR_INVALID_PARAMETER}},
        {"any of none", [&] { return WaitForMultipleObjects(0, nullptr, FALSE, INFINITE); },
         {WAIT_FAILED, ERROR_INVALID_PARAMETER}},
        {"null array", [&] { return WaitForMultipleObjects(2, nullptr, TRUE, 0); },
         {WAIT_FAILED, ERROR_INVALID_PARAMETER}},
        {"close a closed handle", [&] { return CloseHandle(closed); }, {FALSE, ERROR_INVALID_HANDLE}},
        {"close a made-up handle", [&] { return CloseHandle(&notAHandle); }, {FALSE, ERROR_INVALID_HANDLE}},
        {"close null", [&] { return CloseHandle(nullptr); }, {TRUE, 0xDEAD}},
        {"close INVALID_HANDLE_VALUE", [&] { return CloseHandle(INVALID_HANDLE_VALUE); }, {TRUE, 0xDEAD}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Observe(c.call), c.expected) << c.what;
    // The good handle in the failed calls was not consumed or damaged.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST(Waits, CloseWhileAnotherThreadWaits)
{
    // Nothing sets this event, so the wait can end only by its timeout.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Starts at a value that differs from WAIT_TIMEOUT, so a result that was never stored cannot
    // pass.
    std::atomic<DWORD> result{0xDEAD};
    HANDLE waiter = Start([&] {
        result = WaitForSingleObject(event, 200);
        return DWORD(0);
    });
    // The close has to come after the wait has begun and within its 200 ms. Closed earlier, the
    // handle would be refused and the waiter would get WAIT_FAILED.
    ASSERT_TRUE(KernelTest::Eventually([&] { return static_cast<EventHANDLE*>(event)->MacWaiterCount() == 1; }));
    // The object stays alive for the waiter until its wait ends.
    EXPECT_EQ(CloseHandle(event), TRUE);
    WaitForSingleObject(waiter, INFINITE);
    CloseHandle(waiter);
    EXPECT_EQ(result.load(), WAIT_TIMEOUT);
    // With the waiter done, the old value is refused like the closed handle in BadInput.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
}

}  // namespace
