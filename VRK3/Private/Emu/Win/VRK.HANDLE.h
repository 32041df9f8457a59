// Emulated kernel objects. A Windows HANDLE is the address of a HANDLE_Mac; 0 and all-ones
// (INVALID_HANDLE_VALUE) never designate one.
//
// Lifetime: an object counts the handle references the program holds (one per creation or open
// by name; CloseHandle gives one back) and, apart from them, the holds the porting layer takes
// while it uses the object (a wait in progress, a running thread, a queued I/O request). It is
// destroyed when both reach zero. Once the program's last reference is closed the handle is dead:
// every call given it fails with ERROR_INVALID_HANDLE, even while a hold keeps the memory alive.
//
// Deriving a new kind (FileHANDLE, for instance): derive from HANDLE_Mac, override the virtual
// operations the kind needs and MacKind(); hand the new object to the program as its HANDLE
// (the constructor gives it its one reference). Calls that take a HANDLE find the object with
// HandleRef, which rejects dead and unknown values before the object is touched.
#pragma once

#include <pthread.h>

#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

enum class HandleKind { Other, Thread, Event, Semaphore, Mutex, File };

class HANDLE_Mac {
public:
    HANDLE_Mac();
    HANDLE_Mac(const HANDLE_Mac&) = delete;
    HANDLE_Mac& operator=(const HANDLE_Mac&) = delete;

    // Windows wait result (WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_FAILED). Base: 0 at once.
    virtual DWORD WaitForSingleObject(DWORD milliseconds);
    virtual DWORD WaitForSingleObjectEx(DWORD milliseconds);
    // Base: does nothing, returns 0.
    virtual BOOL Signal();
    // Gives back one handle reference; destroys the object when nothing holds it any more.
    // Returns 1, or 0 when the handle was already closed.
    virtual BOOL CloseHandle();
    virtual ~HANDLE_Mac();

    virtual HandleKind MacKind() const { return HandleKind::Other; }
    // The porting layer's own holds (see above).
    void MacHold();
    void MacUnhold();
    // A further handle reference to a live object (opening a named object again).
    // Returns false when the handle was already closed.
    bool MacAddRef();
    // The handle value the program sees.
    HANDLE MacHandle() { return this; }

    // The live object `handle` designates, with a hold added; null for 0, INVALID_HANDLE_VALUE, a
    // closed handle or a value that never was a handle. The value is looked up, never dereferenced.
    static HANDLE_Mac* MacAcquire(HANDLE handle);

private:
    int32_t mRefCount = 1;    // handle references of the program
    int32_t mHoldCount = 0;   // holds of the porting layer
};

// A hold on the object a HANDLE designates, for the length of a call.
class HandleRef {
public:
    explicit HandleRef(HANDLE handle) : mObject(HANDLE_Mac::MacAcquire(handle)) {}
    // Takes a further hold on an object already held.
    explicit HandleRef(HANDLE_Mac* object) : mObject(object)
    {
        if (mObject != nullptr)
            mObject->MacHold();
    }
    HandleRef(HandleRef&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
    HandleRef(const HandleRef&) = delete;
    HandleRef& operator=(const HandleRef&) = delete;
    ~HandleRef()
    {
        if (mObject != nullptr)
            mObject->MacUnhold();
    }
    HANDLE_Mac* get() const { return mObject; }
    HANDLE_Mac* operator->() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    // The object when it is of `kind`, else null.
    template <class T>
    T* As(HandleKind kind) const
    {
        return mObject != nullptr && mObject->MacKind() == kind ? static_cast<T*>(mObject) : nullptr;
    }

private:
    HANDLE_Mac* mObject;
};

// The porting layer's recursive lock: 150 attempts without blocking, then a blocking lock.
// The mutex is set up once, by the constructor, and destroyed once, by the destructor: the lock
// can be taken as soon as it exists, and Init (which sets the spin count) never sets up a mutex
// that may already be held.
class VRKCriticalSection {
public:
    VRKCriticalSection();
    VRKCriticalSection(const VRKCriticalSection&) = delete;
    VRKCriticalSection& operator=(const VRKCriticalSection&) = delete;
    ~VRKCriticalSection();
    void Init();
    // 0 on success.
    int Lock();
    void Unlock();

private:
    pthread_mutex_t mMutex;
    int mSpinCount = 0;
};

class VRKScopeLock {
public:
    explicit VRKScopeLock(VRKCriticalSection* section) : mSection(section)
    {
        if (mSection != nullptr)
            mSection->Lock();
    }
    VRKScopeLock(const VRKScopeLock&) = delete;
    VRKScopeLock& operator=(const VRKScopeLock&) = delete;
    ~VRKScopeLock()
    {
        if (mSection != nullptr)
            mSection->Unlock();
    }

private:
    VRKCriticalSection* mSection;
};

namespace VRK::Internal {

// Where an emulated thread that TerminateThread has ended stops for good (see TerminateThread).
// Called by the emulated waits and sleeps when they start and when they end.
void TerminationPoint();

}  // namespace VRK::Internal
