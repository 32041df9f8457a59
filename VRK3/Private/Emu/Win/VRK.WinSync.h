// Emulated Windows synchronisation objects: events, semaphores and mutexes, each optionally named
// (names are shared inside the process only).
#pragma once

#include <atomic>
#include <string>

#include "VRK3/Private/Emu/Win/VRK.HANDLE.h"
#include "VRK3/Private/External/MP2POSIX/MP2POSIX.h"

class SyncPrimitive : public HANDLE_Mac {
public:
    enum Kind { kConstructing = 0, kEvent = 1, kSemaphore = 2, kMutex = 3 };
    static constexpr size_t kNameSlots = 260;

    ~SyncPrimitive() override;
    int MacSyncKind() const { return mKind; }
    const wchar_t* MacName() const { return mName; }

protected:
    SyncPrimitive() = default;
    // Enters the finished object into the process's set of synchronisation objects, under the
    // name (at most 259 characters are kept; null: unnamed).
    void MacRegister(const wchar_t* name, Kind kind);

private:
    wchar_t mName[kNameSlots] = {};
    int mKind = kConstructing;
    bool mRegistered = false;
};

class EventHANDLE : public SyncPrimitive {
public:
    EventHANDLE(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
    ~EventHANDLE() override;

    DWORD WaitForSingleObject(DWORD milliseconds) override;
    DWORD WaitForSingleObjectEx(DWORD milliseconds) override;
    BOOL Signal() override;
    HandleKind MacKind() const override { return HandleKind::Event; }

    int SetEvent();
    int PulseEvent();
    void MacReset();

private:
    bool mSignalled = false;
    bool mManualReset = false;
    pthread_cond_t mCondition;
    pthread_mutex_t mMutex;
    int mSetCount = 0;     // every set and pulse adds one; a sleeper that sees it move was released
    int mWaiterCount = 0;  // threads asleep in a wait
};

class SemaphoreHANDLE : public SyncPrimitive {
public:
    // Check IsValid(): the counting semaphore may fail to be made.
    SemaphoreHANDLE(LONG initialCount, LONG maximumCount, LPCWSTR name);
    ~SemaphoreHANDLE() override;

    DWORD WaitForSingleObject(DWORD milliseconds) override;
    DWORD WaitForSingleObjectEx(DWORD milliseconds) override;
    BOOL Signal() override;
    HandleKind MacKind() const override { return HandleKind::Semaphore; }

    bool MacIsValid() const { return mSemaphore != nullptr; }
    uint32_t MacCount() const { return MP2P_SemaphoreCount(mSemaphore); }

private:
    MP2P_SemaphoreID mSemaphore = nullptr;
};

class MutexHANDLE : public SyncPrimitive {
public:
    MutexHANDLE(BOOL initialOwner, LPCWSTR name);
    ~MutexHANDLE() override;

    DWORD WaitForSingleObject(DWORD milliseconds) override;
    BOOL Signal() override;
    HandleKind MacKind() const override { return HandleKind::Mutex; }

    bool MacIsValid() const { return mSemaphore != nullptr; }
    // 0, or ERROR_NOT_OWNER when the calling thread does not hold the mutex.
    DWORD Release();

private:
    MP2P_SemaphoreID mSemaphore = nullptr;   // count 1: free
    // The owner's serial number (never reused, unlike a POSIX thread id, which a new thread may
    // take over from one that ended holding the mutex); 0 when free.
    std::atomic<uint64_t> mOwner{0};
    uint32_t mRecursionCount = 0;            // acquisitions by the owner beyond the first
};

namespace VRK::Internal {

// Converts a UTF-8 name to the wide form that object names are kept in (invalid bytes become
// U+FFFD); a null name stays null (`out` empty, result false).
bool WidenName(const char* name, std::wstring& out);

}  // namespace VRK::Internal
