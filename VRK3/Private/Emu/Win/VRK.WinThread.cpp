#include "VRK3/Private/Emu/Win/VRK.WinThread.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <pthread.h>
#include <string>

namespace {

std::atomic<bool> sInitialized{false};
std::atomic<DWORD> sNextThreadNumber{1};
thread_local DWORD tThreadNumber = 0;
thread_local std::string tThreadName;

// The smallest stack an emulated thread gets.
constexpr size_t kMinimumStack = 512 * 1024;

struct ThreadStart {
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
    DWORD number;
};

struct ThreadHandleRecord {
    pthread_t thread;
    DWORD number;
};

void* ThreadEntry(void* argument)
{
    ThreadStart start = *static_cast<ThreadStart*>(argument);
    delete static_cast<ThreadStart*>(argument);
    tThreadNumber = start.number;
    char name[32];
    std::snprintf(name, sizeof(name), "Win %u", static_cast<unsigned>(start.number));
    VRK::OnCreateThread(name);
    start.start(start.parameter);
    return nullptr;
}

}  // namespace

namespace VRK {

void PrepareMainThread()
{
    sInitialized.exchange(true);
    OnCreateThread("VRK_App::Run");
}

void OnCreateThread(const char* name)
{
    if (tThreadNumber == 0)
        tThreadNumber = sNextThreadNumber.fetch_add(1);
    tThreadName = name != nullptr ? name : "";
    // Linux keeps at most 15 characters of a thread's name.
    pthread_setname_np(pthread_self(), tThreadName.substr(0, 15).c_str());
}

const char* CurrentThreadName() { return tThreadName.c_str(); }

}  // namespace VRK

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD, LPDWORD threadId)
{
    if (!sInitialized.load() || start == nullptr)
        return nullptr;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackSize < kMinimumStack ? kMinimumStack : stackSize);
    auto* record = new ThreadHandleRecord{};
    auto* startRecord = new ThreadStart{start, parameter, sNextThreadNumber.fetch_add(1)};
    record->number = startRecord->number;
    const int rc = pthread_create(&record->thread, &attributes, ThreadEntry, startRecord);
    pthread_attr_destroy(&attributes);
    if (rc != 0) {
        delete startRecord;
        delete record;
        return nullptr;
    }
    pthread_detach(record->thread);
    if (threadId != nullptr)
        *threadId = record->number;
    return record;
}

DWORD GetCurrentThreadId() { return tThreadNumber; }
