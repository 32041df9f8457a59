// Sleeps, the interlocked list and the completed-I/O queue of emulated threads.
#include <cstdint>
#include <ctime>
#include <mutex>

#include "VRK3/Private/Emu/Win/VRK.WinThread.h"

namespace {

// The 16-byte header is read and replaced as one unit (cmpxchg16b).
typedef unsigned __int128 HeaderBits;

HeaderBits Load(PSLIST_HEADER header)
{
    // A compare-and-swap of 0 with 0 reads the whole header atomically.
    return __sync_val_compare_and_swap(reinterpret_cast<HeaderBits*>(header), HeaderBits(0), HeaderBits(0));
}

PSLIST_ENTRY FirstOf(HeaderBits bits) { return reinterpret_cast<PSLIST_ENTRY>(uint64_t(bits)); }
uint16_t DepthOf(HeaderBits bits) { return uint16_t(uint64_t(bits >> 64)); }
uint16_t SequenceOf(HeaderBits bits) { return uint16_t(uint64_t(bits >> 64) >> 16); }

HeaderBits Make(PSLIST_ENTRY first, uint16_t depth, uint16_t sequence)
{
    return (HeaderBits((uint64_t(sequence) << 16) | depth) << 64) | reinterpret_cast<uint64_t>(first);
}

bool Replace(PSLIST_HEADER header, HeaderBits expected, HeaderBits wanted)
{
    return __sync_bool_compare_and_swap(reinterpret_cast<HeaderBits*>(header), expected, wanted);
}

// Pops of one list take turns; pushes never wait. A pop reads the link of the entry at the top
// before it takes it off; only a pop can take an entry off, and whoever pops one may free it, so
// while pops take turns the entry being read stays on the list (alive) until that pop is done.
// Lists share these locks by address (a header has no room for one of its own).
std::mutex& PopLockOf(PSLIST_HEADER header)
{
    static std::mutex locks[64];
    return locks[(reinterpret_cast<uintptr_t>(header) / alignof(SLIST_HEADER)) % 64];
}

void SleepFor(DWORD milliseconds)
{
    timespec interval;
    if (milliseconds == 0) {
        interval = {0, 1};  // a yield
    } else {
        interval.tv_sec = time_t(milliseconds / 1000);
        interval.tv_nsec = long(milliseconds % 1000) * 1000000L;
    }
    nanosleep(&interval, nullptr);
}

}  // namespace

// ---- Interlocked list --------------------------------------------------------------------------

void InitializeSListHead(PSLIST_HEADER header)
{
    header->Next = 0;
    header->DepthAndSequence = 0;
}

PSLIST_ENTRY InterlockedPushEntrySList(PSLIST_HEADER header, PSLIST_ENTRY entry)
{
    for (;;) {
        const HeaderBits seen = Load(header);
        entry->Next = FirstOf(seen);
        if (Replace(header, seen, Make(entry, uint16_t(DepthOf(seen) + 1), uint16_t(SequenceOf(seen) + 1))))
            return FirstOf(seen);
    }
}

PSLIST_ENTRY InterlockedPopEntrySList(PSLIST_HEADER header)
{
    std::lock_guard<std::mutex> turn(PopLockOf(header));
    for (;;) {
        const HeaderBits seen = Load(header);
        PSLIST_ENTRY first = FirstOf(seen);
        if (first == nullptr)
            return nullptr;
        if (Replace(header, seen, Make(first->Next, uint16_t(DepthOf(seen) - 1), uint16_t(SequenceOf(seen) + 1)))) {
            first->Next = nullptr;
            return first;
        }
    }
}

USHORT QueryDepthSList(PSLIST_HEADER header) { return DepthOf(Load(header)); }

// ---- Completed-I/O queue -----------------------------------------------------------------------

void ThreadHANDLE::AddPendingIO(MacIOCompletion* request)
{
    request->thread = this;
    // The request keeps the handle alive until it is delivered, even if the thread ends and its
    // handle is closed first.
    MacHold();
    if (mPendingIO == nullptr) {
        mPendingIOSemaphore = CreateSemaphoreA(nullptr, 0, 100, nullptr);
        mPendingIO = new SLIST_HEADER;
        InitializeSListHead(mPendingIO);
    }
}

void ThreadHANDLE::SignalCompletedIO(MacIOCompletion* request)
{
    InterlockedPushEntrySList(mPendingIO, &request->link);
    // While 100 finished requests wait, wait here until the thread takes one.
    while (!ReleaseSemaphore(mPendingIOSemaphore, 1, nullptr))
        SleepFor(1);
}

DWORD ThreadHANDLE::WaitForPendingIO(DWORD milliseconds)
{
    const DWORD result = ::WaitForSingleObject(mPendingIOSemaphore, milliseconds);
    if (result != WAIT_OBJECT_0)
        return result;
    // A successful wait means a request is on the list.
    auto* request = reinterpret_cast<MacIOCompletion*>(InterlockedPopEntrySList(mPendingIO));
    if (request != nullptr && request->deliver != nullptr)
        request->deliver(request);
    MacUnhold();  // the request's hold
    return WAIT_OBJECT_0;
}

// ---- Sleeps ------------------------------------------------------------------------------------

DWORD SleepEx(DWORD milliseconds, BOOL alertable)
{
    VRK::Internal::TerminationPoint();
    // Completion routines run on the thread that started the request, so only the calling
    // thread's own queue is served (never the game thread's, which GetCurrentThread_Win32 hands
    // to the main thread).
    GetCurrentThread_Win32();
    ThreadHANDLE* thread = VRK::GetCallingThreadHANDLE();
    if (alertable && thread != nullptr && thread->MacHasPendingIOQueue())
        thread->WaitForPendingIO(milliseconds);
    else
        SleepFor(milliseconds);
    VRK::Internal::TerminationPoint();
    return 0;
}

void Sleep(DWORD milliseconds) { SleepEx(milliseconds, FALSE); }
