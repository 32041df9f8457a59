#include "VRK3/Private/Emu/Win/VRK.WinSync.h"

#include <sys/time.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <set>

namespace {

// The live synchronisation objects, in address order, for the search by name.
struct SyncObjects {
    SyncObjects() { lock.Init(); }
    std::set<SyncPrimitive*> objects;
    VRKCriticalSection lock;
};

SyncObjects& Sync()
{
    static SyncObjects* sSync = new SyncObjects;  // never destroyed
    return *sSync;
}

constexpr size_t kMaxNameLength = SyncPrimitive::kNameSlots - 1;

// Durations of the counting semaphores: timeouts from 0x7FFFFFFF up wait for ever (a plain cast
// would turn them negative, which the semaphores read as microseconds).
MP2P_Duration ToDuration(DWORD milliseconds)
{
    return milliseconds >= DWORD(kMP2P_DurationForever) ? kMP2P_DurationForever : MP2P_Duration(milliseconds);
}

void InitRecursiveMutex(pthread_mutex_t* mutex)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

// A number for the calling thread that no other thread of the process ever has.
uint64_t CallingThreadSerial()
{
    static std::atomic<uint64_t> sNextSerial{1};
    thread_local const uint64_t tSerial = sNextSerial.fetch_add(1);
    return tSerial;
}

enum class Lookup { NotFound, Found, OtherKind };

// Looks for a live object named `name`. The caller holds the set's lock. With Found, `*object`
// has a further handle reference for the caller.
Lookup FindByName(const wchar_t* name, SyncPrimitive::Kind kind, SyncPrimitive** object)
{
    for (SyncPrimitive* candidate : Sync().objects) {
        if (std::wcscmp(candidate->MacName(), name) != 0)
            continue;
        if (candidate->MacSyncKind() != kind)
            return Lookup::OtherKind;
        // An object whose last handle has been closed is on its way out: not found.
        if (!candidate->MacAddRef())
            continue;
        *object = candidate;
        return Lookup::Found;
    }
    return Lookup::NotFound;
}

// The name to search for: null and "" make an unnamed object, as on Windows.
const wchar_t* SearchName(LPCWSTR name) { return name != nullptr && name[0] != 0 ? name : nullptr; }

}  // namespace

// ---- SyncPrimitive -----------------------------------------------------------------------------

void SyncPrimitive::MacRegister(const wchar_t* name, Kind kind)
{
    SyncObjects& sync = Sync();
    VRKScopeLock lock(&sync.lock);
    sync.objects.insert(this);
    size_t length = 0;
    if (name != nullptr) {
        while (length < kMaxNameLength && name[length] != 0) {
            mName[length] = name[length];
            ++length;
        }
    }
    mName[length] = 0;
    mKind = kind;
    mRegistered = true;
}

SyncPrimitive::~SyncPrimitive()
{
    if (!mRegistered)
        return;
    SyncObjects& sync = Sync();
    VRKScopeLock lock(&sync.lock);
    sync.objects.erase(this);
}

// ---- Events ------------------------------------------------------------------------------------

EventHANDLE::EventHANDLE(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    InitRecursiveMutex(&mMutex);
    pthread_cond_init(&mCondition, nullptr);
    mManualReset = manualReset != 0;
    if (initialState != 0)
        SetEvent();
    MacRegister(name, kEvent);
}

EventHANDLE::~EventHANDLE()
{
    // Nobody may be inside an event operation while it goes.
    pthread_mutex_lock(&mMutex);
    pthread_mutex_unlock(&mMutex);
    pthread_mutex_destroy(&mMutex);
    pthread_cond_destroy(&mCondition);
}

int EventHANDLE::SetEvent()
{
    pthread_mutex_lock(&mMutex);
    mSignalled = true;
    ++mSetCount;
    pthread_cond_broadcast(&mCondition);
    pthread_mutex_unlock(&mMutex);
    return 0;
}

int EventHANDLE::PulseEvent()
{
    pthread_mutex_lock(&mMutex);
    ++mSetCount;
    if (mWaiterCount > 0) {
        if (mManualReset)
            pthread_cond_broadcast(&mCondition);
        else
            pthread_cond_signal(&mCondition);
    }
    mSignalled = false;
    pthread_mutex_unlock(&mMutex);
    return 0;
}

void EventHANDLE::MacReset()
{
    pthread_mutex_lock(&mMutex);
    mSignalled = false;
    pthread_mutex_unlock(&mMutex);
}

DWORD EventHANDLE::WaitForSingleObject(DWORD milliseconds)
{
    if (milliseconds == 0) {
        if (pthread_mutex_trylock(&mMutex) != 0)
            return WAIT_TIMEOUT;
    } else {
        pthread_mutex_lock(&mMutex);
    }
    auto takeSignal = [this] {
        if (!mManualReset)
            mSignalled = false;
        pthread_mutex_unlock(&mMutex);
        return WAIT_OBJECT_0;
    };
    if (mSignalled)
        return takeSignal();
    const int seenSetCount = mSetCount;
    // Waits shorter than 2 ms never sleep: polling an event stays cheap.
    if (milliseconds <= 1) {
        pthread_mutex_unlock(&mMutex);
        return WAIT_TIMEOUT;
    }
    for (;;) {
        ++mWaiterCount;
        int result;
        if (milliseconds == INFINITE) {
            result = pthread_cond_wait(&mCondition, &mMutex);
        } else {
            timeval now;
            gettimeofday(&now, nullptr);
            timespec deadline;
            const uint64_t nanoseconds = uint64_t(now.tv_usec) * 1000u + uint64_t(milliseconds % 1000) * 1000000u;
            deadline.tv_sec = now.tv_sec + time_t(milliseconds / 1000) + time_t(nanoseconds / 1000000000u);
            deadline.tv_nsec = long(nanoseconds % 1000000000u);
            result = pthread_cond_timedwait(&mCondition, &mMutex, &deadline);
        }
        --mWaiterCount;
        if (mSignalled)
            return takeSignal();
        if (result == ETIMEDOUT) {
            const bool released = mSetCount != seenSetCount;
            pthread_mutex_unlock(&mMutex);
            return released ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
        }
        if (mSetCount != seenSetCount) {
            pthread_mutex_unlock(&mMutex);
            return WAIT_OBJECT_0;
        }
    }
}

DWORD EventHANDLE::WaitForSingleObjectEx(DWORD) { return WAIT_FAILED; }

BOOL EventHANDLE::Signal()
{
    SetEvent();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// ---- Semaphores --------------------------------------------------------------------------------

SemaphoreHANDLE::SemaphoreHANDLE(LONG initialCount, LONG maximumCount, LPCWSTR name)
{
    MP2P_CreateSemaphore(uint32_t(maximumCount), uint32_t(initialCount), &mSemaphore);
    MacRegister(name, kSemaphore);
}

SemaphoreHANDLE::~SemaphoreHANDLE()
{
    if (mSemaphore != nullptr)
        MP2P_DeleteSemaphore(mSemaphore);
}

DWORD SemaphoreHANDLE::WaitForSingleObject(DWORD milliseconds)
{
    return MP2P_WaitOnSemaphore(mSemaphore, ToDuration(milliseconds)) == kMP2P_TimeoutErr ? WAIT_TIMEOUT
                                                                                          : WAIT_OBJECT_0;
}

DWORD SemaphoreHANDLE::WaitForSingleObjectEx(DWORD) { return WAIT_FAILED; }

BOOL SemaphoreHANDLE::Signal()
{
    if (MP2P_SignalSemaphore(mSemaphore) != kMP2P_NoErr) {
        SetLastError(ERROR_TOO_MANY_SEM_REQUESTS);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// ---- Mutexes -----------------------------------------------------------------------------------

MutexHANDLE::MutexHANDLE(BOOL initialOwner, LPCWSTR name)
{
    MP2P_CreateSemaphore(1, initialOwner ? 0 : 1, &mSemaphore);
    if (initialOwner)
        mOwner.store(CallingThreadSerial());
    MacRegister(name, kMutex);
}

MutexHANDLE::~MutexHANDLE()
{
    if (mSemaphore != nullptr)
        MP2P_DeleteSemaphore(mSemaphore);
}

DWORD MutexHANDLE::WaitForSingleObject(DWORD milliseconds)
{
    if (mOwner.load() == CallingThreadSerial()) {
        ++mRecursionCount;
        return WAIT_OBJECT_0;
    }
    const MP2P_Status status = MP2P_WaitOnSemaphore(mSemaphore, ToDuration(milliseconds));
    if (status == kMP2P_TimeoutErr)
        return WAIT_TIMEOUT;
    if (status == kMP2P_NoErr) {
        mOwner.store(CallingThreadSerial());
        mRecursionCount = 0;
    }
    return WAIT_OBJECT_0;
}

DWORD MutexHANDLE::Release()
{
    if (mOwner.load() != CallingThreadSerial())
        return ERROR_NOT_OWNER;
    if (mRecursionCount > 0) {
        --mRecursionCount;
    } else {
        mOwner.store(0);
        MP2P_SignalSemaphore(mSemaphore);
    }
    return ERROR_SUCCESS;
}

BOOL MutexHANDLE::Signal()
{
    const DWORD error = Release();
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

// ---- Names -------------------------------------------------------------------------------------

bool VRK::Internal::WidenName(const char* name, std::wstring& out)
{
    out.clear();
    if (name == nullptr)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    while (*bytes != 0) {
        const unsigned char lead = *bytes;
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        ++bytes;
        bool valid = extra >= 0;
        for (int i = 0; valid && i < extra; ++i, ++bytes) {
            if ((*bytes & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (*bytes & 0x3F);
        }
        out += valid ? wchar_t(code) : wchar_t(0xFFFD);
    }
    return true;
}

// ---- Windows calls -----------------------------------------------------------------------------

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    const wchar_t* search = SearchName(name);
    if (search != nullptr && std::wcslen(search) > kMaxNameLength) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    SyncObjects& sync = Sync();
    // Held from the search to the new object's registration: two threads creating the same name
    // get one object.
    VRKScopeLock lock(&sync.lock);
    if (search != nullptr) {
        SyncPrimitive* found = nullptr;
        switch (FindByName(search, SyncPrimitive::kEvent, &found)) {
        case Lookup::Found: SetLastError(ERROR_ALREADY_EXISTS); return found;
        case Lookup::OtherKind: SetLastError(ERROR_INVALID_HANDLE); return nullptr;
        case Lookup::NotFound: break;
        }
    }
    return new EventHANDLE(attributes, manualReset, initialState, search);
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    std::wstring wide;
    const bool named = VRK::Internal::WidenName(name, wide);
    return CreateEventW(attributes, manualReset, initialState, named ? wide.c_str() : nullptr);
}

namespace {

template <class Operation>
BOOL WithEvent(HANDLE event, Operation operation)
{
    HandleRef object(event);
    EventHANDLE* handle = object.As<EventHANDLE>(HandleKind::Event);
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    operation(handle);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE event)
{
    return WithEvent(event, [](EventHANDLE* handle) { handle->SetEvent(); });
}

BOOL ResetEvent(HANDLE event)
{
    return WithEvent(event, [](EventHANDLE* handle) { handle->MacReset(); });
}

BOOL PulseEvent(HANDLE event)
{
    return WithEvent(event, [](EventHANDLE* handle) { handle->PulseEvent(); });
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name)
{
    if (initialCount < 0 || maximumCount <= 0 || initialCount > maximumCount) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return nullptr;
    }
    const wchar_t* search = SearchName(name);
    if (search != nullptr && std::wcslen(search) > kMaxNameLength) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    SyncObjects& sync = Sync();
    VRKScopeLock lock(&sync.lock);
    if (search != nullptr) {
        SyncPrimitive* found = nullptr;
        switch (FindByName(search, SyncPrimitive::kSemaphore, &found)) {
        case Lookup::Found: SetLastError(ERROR_ALREADY_EXISTS); return found;
        case Lookup::OtherKind: SetLastError(ERROR_INVALID_HANDLE); return nullptr;
        case Lookup::NotFound: break;
        }
    }
    auto* semaphore = new SemaphoreHANDLE(initialCount, maximumCount, search);
    if (!semaphore->MacIsValid()) {
        semaphore->CloseHandle();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return semaphore;
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name)
{
    std::wstring wide;
    const bool named = VRK::Internal::WidenName(name, wide);
    return CreateSemaphoreW(attributes, initialCount, maximumCount, named ? wide.c_str() : nullptr);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount)
{
    HandleRef object(semaphore);
    SemaphoreHANDLE* handle = object.As<SemaphoreHANDLE>(HandleKind::Semaphore);
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (releaseCount <= 0) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return FALSE;
    }
    BOOL succeeded = FALSE;
    for (LONG i = 0; i < releaseCount; ++i) {
        succeeded = handle->Signal();
        if (!succeeded)
            break;
    }
    if (previousCount != nullptr)
        *previousCount = 0;
    return succeeded;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name)
{
    if (attributes != nullptr && attributes->lpSecurityDescriptor != nullptr)
        return nullptr;
    auto* mutex = new MutexHANDLE(initialOwner, name);
    if (!mutex->MacIsValid()) {
        mutex->CloseHandle();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return mutex;
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name)
{
    std::wstring wide;
    const bool named = VRK::Internal::WidenName(name, wide);
    return CreateMutexW(attributes, initialOwner, named ? wide.c_str() : nullptr);
}

BOOL ReleaseMutex(HANDLE mutex)
{
    HandleRef object(mutex);
    MutexHANDLE* handle = object.As<MutexHANDLE>(HandleKind::Mutex);
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const DWORD error = handle->Release();
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

// ---- Critical sections -------------------------------------------------------------------------

namespace {

constexpr int kCriticalSectionSpinCount = 150;

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section)
{
    return static_cast<pthread_mutex_t*>(section->LockSemaphore);
}

void ZeroSection(LPCRITICAL_SECTION section)
{
    section->DebugInfo = nullptr;
    section->LockCount = 0;
    section->RecursionCount = 0;
    section->OwningThread = nullptr;
    section->LockSemaphore = nullptr;
    section->SpinCount = 0;
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    ZeroSection(section);
    auto* mutex = static_cast<pthread_mutex_t*>(std::malloc(sizeof(pthread_mutex_t)));
    InitRecursiveMutex(mutex);
    section->LockSemaphore = mutex;
    section->SpinCount = kCriticalSectionSpinCount;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    if (pthread_mutex_t* mutex = MutexOf(section)) {
        pthread_mutex_destroy(mutex);
        std::free(mutex);
    }
    ZeroSection(section);
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_t* mutex = MutexOf(section);
    for (ULONG_PTR attempt = 0; attempt < section->SpinCount; ++attempt) {
        if (pthread_mutex_trylock(mutex) == 0)
            return;
    }
    pthread_mutex_lock(mutex);
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_unlock(MutexOf(section)); }
