#include "VRK3/Private/Emu/Win/VRK.WinThread.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <pthread.h>
#include <string>

#include "VRK3/Private/Emu/Win/VRK.MSG.h"

namespace {

std::atomic<bool> sInitialized{false};
std::atomic<DWORD> sNextThreadNumber{1};
thread_local DWORD tThreadNumber = 0;
thread_local std::string tThreadName;

// The smallest stack an emulated thread gets.
constexpr size_t kMinimumStack = 512 * 1024;

struct ThreadHandleRecord;

struct ThreadStart {
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
    DWORD number;
    ThreadHandleRecord* record;
};

struct ThreadHandleRecord {
    pthread_t thread;
    DWORD number;
    CWin32MSGQueue queue;
};

std::mutex sRegistryMutex;
std::map<DWORD, ThreadHandleRecord*> sThreadsByNumber;
thread_local ThreadHandleRecord* tThreadHandle = nullptr;

void* ThreadEntry(void* argument)
{
    ThreadStart start = *static_cast<ThreadStart*>(argument);
    delete static_cast<ThreadStart*>(argument);
    tThreadNumber = start.number;
    tThreadHandle = start.record;
    char name[32];
    std::snprintf(name, sizeof(name), "Win %u", static_cast<unsigned>(start.number));
    VRK::OnCreateThread(name);
    start.start(start.parameter);
    // The game thread stays registered for the rest of the process.
    if (start.number >= 3) {
        std::lock_guard<std::mutex> lock(sRegistryMutex);
        sThreadsByNumber.erase(start.number);
    }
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

CWin32MSGQueue s_defaultMessageQueue;

HANDLE GetCurrentThreadHANDLE() { return tThreadHandle; }

CWin32MSGQueue* GetCurrentThreadMsgQueue() { return tThreadHandle != nullptr ? &tThreadHandle->queue : &s_defaultMessageQueue; }

CWin32MSGQueue* GetMsgQueueByThreadID(DWORD threadId)
{
    std::lock_guard<std::mutex> lock(sRegistryMutex);
    const auto it = sThreadsByNumber.find(threadId);
    return it != sThreadsByNumber.end() ? &it->second->queue : &s_defaultMessageQueue;
}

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
    auto* startRecord = new ThreadStart{start, parameter, sNextThreadNumber.fetch_add(1), record};
    record->number = startRecord->number;
    {
        std::lock_guard<std::mutex> lock(sRegistryMutex);
        sThreadsByNumber[record->number] = record;
    }
    const int rc = pthread_create(&record->thread, &attributes, ThreadEntry, startRecord);
    pthread_attr_destroy(&attributes);
    if (rc != 0) {
        {
            std::lock_guard<std::mutex> lock(sRegistryMutex);
            sThreadsByNumber.erase(record->number);
        }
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
