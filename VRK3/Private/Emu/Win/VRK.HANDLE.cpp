/*
 * Turns handle values into live objects and runs the close and wait calls on them. One global set
 * records the address of each object alive; MacAcquire looks a value up there under the set's lock
 * and adds a hold, which the public calls keep, through HandleRef or HeldObjects, until they
 * return. CloseHandle and MacUnhold decide under the lock whether the last count has gone, and
 * delete after releasing it. Waits on several objects are built from single waits: one after
 * another when all are wanted with no time limit, otherwise by polling in slices of 1 ms.
 */
#include "VRK3/Private/Emu/Win/VRK.HANDLE.h"

#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"

namespace {

// Every object alive, so that a handle value can be checked before it is used: a closed or
// made-up handle gives ERROR_INVALID_HANDLE instead of touching freed memory. The lock also
// guards every object's counts.
struct LiveHandles {
    std::mutex lock;
    std::unordered_set<const HANDLE_Mac*> objects;
};

LiveHandles& Live()
{
    static LiveHandles* sLive = new LiveHandles;  // never destroyed: handles may outlive statics
    return *sLive;
}

bool IsPseudoHandle(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

// Holds on the objects of one WaitForMultipleObjects call.
class HeldObjects {
public:
    HeldObjects() = default;
    HeldObjects(const HeldObjects&) = delete;
    HeldObjects& operator=(const HeldObjects&) = delete;
    ~HeldObjects()
    {
        // Slots below mCount are either null or held, so each hold is given back once, also when
        // Take stopped half way.
        for (DWORD i = 0; i < mCount; ++i) {
            if (mObjects[i] != nullptr)
                mObjects[i]->MacUnhold();
        }
    }
    // False when a handle is neither null nor a live object.
    bool Take(DWORD count, const HANDLE* handles)
    {
        for (DWORD i = 0; i < count; ++i) {
            mObjects[i] = nullptr;
            // A null handle counts as already signalled, and still fills its slot so that the
            // indices match the caller's array.
            if (handles[i] == nullptr) {
                ++mCount;
                continue;
            }
            mObjects[i] = HANDLE_Mac::MacAcquire(handles[i]);
            if (mObjects[i] == nullptr)
                return false;
            // Counted only once the hold is taken: after a failure at index 2, the destructor
            // looks at slots 0 and 1 alone.
            ++mCount;
        }
        return true;
    }
    HANDLE_Mac* operator[](DWORD index) const { return mObjects[index]; }

private:
    HANDLE_Mac* mObjects[MAXIMUM_WAIT_OBJECTS] = {};
    DWORD mCount = 0;
};

// Timeouts compare elapsed time, so that a start near the wrap of the millisecond clock or a
// very long timeout does not end the wait early.
bool TimedOut(DWORD start, DWORD milliseconds) { return timeGetTime() - start >= milliseconds; }

DWORD WaitAll(DWORD count, const HeldObjects& objects, DWORD milliseconds)
{
    if (milliseconds == INFINITE) {
        // With no deadline to share, each object can simply be waited for in turn, without
        // polling.
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i] != nullptr && objects[i]->WaitForSingleObject(INFINITE) == WAIT_FAILED)
                return WAIT_FAILED;
        }
        return WAIT_OBJECT_0;
    }
    if (count == 0)
        return WAIT_OBJECT_0;
    // The unsigned difference survives the clock's wrap: started at 0xFFFFFFF0 and read at 0x10,
    // TimedOut sees 32 ms elapsed.
    const DWORD start = timeGetTime();
    // One bit for each object still awaited: a count of 3 gives binary 111. Shifting a 64-bit
    // value by 64 is undefined, hence the separate case for a full array.
    uint64_t pending = count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    while (pending != 0) {
        for (DWORD i = 0; i < count && pending != 0; ++i) {
            if (TimedOut(start, milliseconds))
                return WAIT_TIMEOUT;
            const uint64_t bit = uint64_t(1) << i;
            if ((pending & bit) == 0)
                continue;
            if (objects[i] == nullptr) {
                pending &= ~bit;
                continue;
            }
            // A short slice lets the loop come round to the other objects. Once a wait succeeds
            // the bit is cleared and the object is not waited for again, since a second wait could
            // use up another signal.
            const DWORD result = objects[i]->WaitForSingleObject(1);
            if (result == WAIT_FAILED)
                return WAIT_FAILED;
            if (result != WAIT_TIMEOUT)
                pending &= ~bit;
        }
    }
    return WAIT_OBJECT_0;
}

DWORD WaitAny(DWORD count, const HeldObjects& objects, DWORD milliseconds)
{
    const DWORD start = timeGetTime();
    // Starts at 0 and goes round until one object answers. The modulo needs a count above 0, which
    // WaitForMultipleObjects checks beforehand.
    for (DWORD i = 0;; i = (i + 1) % count) {
        if (objects[i] == nullptr)
            return WAIT_OBJECT_0 + i;
        const DWORD result = objects[i]->WaitForSingleObject(1);
        if (result == WAIT_FAILED)
            return WAIT_FAILED;
        if (result != WAIT_TIMEOUT)
            return WAIT_OBJECT_0 + i;
        if (milliseconds != INFINITE && TimedOut(start, milliseconds))
            return WAIT_TIMEOUT;
    }
}

}  // namespace

// ---- HANDLE_Mac --------------------------------------------------------------------------------

HANDLE_Mac::HANDLE_Mac()
{
    LiveHandles& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.objects.insert(this);
}

HANDLE_Mac::~HANDLE_Mac()
{
    LiveHandles& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.objects.erase(this);
}

DWORD HANDLE_Mac::WaitForSingleObject(DWORD) { return WAIT_OBJECT_0; }

DWORD HANDLE_Mac::WaitForSingleObjectEx(DWORD) { return WAIT_OBJECT_0; }

BOOL HANDLE_Mac::Signal() { return FALSE; }

BOOL HANDLE_Mac::CloseHandle()
{
    bool destroy = false;
    {
        LiveHandles& live = Live();
        std::lock_guard<std::mutex> guard(live.lock);
        if (mRefCount <= 0)
            return FALSE;
        --mRefCount;
        destroy = mRefCount == 0 && mHoldCount == 0;
    }
    // The guard's scope has closed by now: the destructor takes the same non-recursive mutex and
    // would deadlock under it.
    if (destroy)
        delete this;
    return TRUE;
}

void HANDLE_Mac::MacHold()
{
    std::lock_guard<std::mutex> guard(Live().lock);
    ++mHoldCount;
}

void HANDLE_Mac::MacUnhold()
{
    bool destroy = false;
    {
        std::lock_guard<std::mutex> guard(Live().lock);
        --mHoldCount;
        destroy = mRefCount == 0 && mHoldCount == 0;
    }
    if (destroy)
        delete this;
}

bool HANDLE_Mac::MacAddRef()
{
    std::lock_guard<std::mutex> guard(Live().lock);
    // A closed object cannot be revived, even while a hold keeps its memory.
    if (mRefCount <= 0)
        return false;
    ++mRefCount;
    return true;
}

HANDLE_Mac* HANDLE_Mac::MacAcquire(HANDLE handle)
{
    if (IsPseudoHandle(handle))
        return nullptr;
    LiveHandles& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    auto found = live.objects.find(static_cast<const HANDLE_Mac*>(handle));
    if (found == live.objects.end())
        return nullptr;
    HANDLE_Mac* object = const_cast<HANDLE_Mac*>(*found);
    // An object without references can still be in the set, either held or just about to be
    // deleted after the lock was released. Refusing it here means that its hold count cannot rise
    // again through a handle.
    if (object->mRefCount <= 0)
        return nullptr;
    ++object->mHoldCount;
    return object;
}

// ---- VRKCriticalSection ------------------------------------------------------------------------

VRKCriticalSection::VRKCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mMutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

VRKCriticalSection::~VRKCriticalSection() { pthread_mutex_destroy(&mMutex); }

void VRKCriticalSection::Init() { mSpinCount = 150; }

int VRKCriticalSection::Lock()
{
    // Until Init has run the spin count is 0, so the loop is skipped and the lock goes straight to
    // the blocking call.
    for (int attempt = 0; attempt < mSpinCount; ++attempt) {
        if (pthread_mutex_trylock(&mMutex) == 0)
            return 0;
    }
    return pthread_mutex_lock(&mMutex);
}

void VRKCriticalSection::Unlock() { pthread_mutex_unlock(&mMutex); }

// ---- Handle calls ------------------------------------------------------------------------------

BOOL CloseHandle(HANDLE handle)
{
    if (IsPseudoHandle(handle))
        return TRUE;
    HandleRef object(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The HandleRef still holds the object, so the last close does not delete it inside this call:
    // references and holds go from 1 and 1 to 0 and 1, and the HandleRef's destructor then brings
    // the hold to 0 and deletes.
    return object->CloseHandle();
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // Only null passes here. INVALID_HANDLE_VALUE goes on to MacAcquire, which returns null for
    // it, and the wait fails.
    if (handle == nullptr)
        return WAIT_OBJECT_0;
    HandleRef object(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    VRK::Internal::TerminationPoint();
    const DWORD result = object->WaitForSingleObject(milliseconds);
    VRK::Internal::TerminationPoint();
    return result;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    // The upper limit is the size of the array in HeldObjects. Zero handles are accepted only with
    // waitAll, where the wait succeeds at once.
    if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr) || (count == 0 && !waitAll)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    HeldObjects objects;
    if (!objects.Take(count, handles)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    VRK::Internal::TerminationPoint();
    const DWORD result = waitAll ? WaitAll(count, objects, milliseconds) : WaitAny(count, objects, milliseconds);
    VRK::Internal::TerminationPoint();
    return result;
}
