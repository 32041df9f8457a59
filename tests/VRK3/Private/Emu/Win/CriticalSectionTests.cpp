// The porting layer's own lock is one POSIX mutex for its whole life. This program watches the
// mutex calls made on the lock under test (it puts itself in front of the C library's): setting up
// a mutex that is already set up, or already in use (a statically initialised one counts as set
// up), is undefined behaviour; so is destroying one twice, or never.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <new>
#include <thread>

#include "VRK3/Private/Emu/Win/VRK.HANDLE.h"

// The porting layer calls the engine's WinMain; this program never starts it.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

// What happened to the mutexes inside one object. Only a spin flag guards it: a mutex here would
// call back into the watch.
struct MutexWatch {
    std::atomic<const char*> begin{nullptr};
    std::atomic<const char*> end{nullptr};
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    bool live = false;
    int setUps = 0;          // pthread_mutex_init calls
    int staticSetUps = 0;    // first uses of a mutex never set up by a call
    int setUpTwice = 0;      // set up while set up
    int destroys = 0;
    int destroyedUnset = 0;  // destroyed while not set up

    void Start(const void* object, size_t size)
    {
        end = static_cast<const char*>(object) + size;
        begin = static_cast<const char*>(object);
    }
    void Stop() { begin = nullptr; }
    bool Watches(const void* mutex) const
    {
        const char* at = static_cast<const char*>(mutex);
        const char* from = begin.load();
        return from != nullptr && at >= from && at < end.load();
    }
    template <class Change>
    void Record(const void* mutex, Change change)
    {
        if (!Watches(mutex))
            return;
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
        change(*this);
        busy.clear(std::memory_order_release);
    }
};

MutexWatch sWatch;

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Used(const pthread_mutex_t* mutex)
{
    sWatch.Record(mutex, [](MutexWatch& w) {
        if (!w.live) {
            w.live = true;
            ++w.staticSetUps;
        }
    });
}

}  // namespace

extern "C" int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* attributes) noexcept
{
    sWatch.Record(mutex, [](MutexWatch& w) {
        if (w.live)
            ++w.setUpTwice;
        w.live = true;
        ++w.setUps;
    });
    using Init = int (*)(pthread_mutex_t*, const pthread_mutexattr_t*);
    static const Init real = Next<Init>("pthread_mutex_init");
    return real(mutex, attributes);
}

extern "C" int pthread_mutex_destroy(pthread_mutex_t* mutex) noexcept
{
    sWatch.Record(mutex, [](MutexWatch& w) {
        if (!w.live)
            ++w.destroyedUnset;
        w.live = false;
        ++w.destroys;
    });
    using Destroy = int (*)(pthread_mutex_t*);
    static const Destroy real = Next<Destroy>("pthread_mutex_destroy");
    return real(mutex);
}

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
{
    Used(mutex);
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock real = Next<Lock>("pthread_mutex_lock");
    return real(mutex);
}

extern "C" int pthread_mutex_trylock(pthread_mutex_t* mutex) noexcept
{
    Used(mutex);
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock real = Next<Lock>("pthread_mutex_trylock");
    return real(mutex);
}

namespace {

TEST(CriticalSection, OneMutexSetUpOnceAndDestroyedOnce)
{
    alignas(VRKCriticalSection) unsigned char storage[sizeof(VRKCriticalSection)] = {};
    sWatch.Start(storage, sizeof storage);
    auto* section = new (storage) VRKCriticalSection;

    // Usable as soon as it exists: the registries take their locks from the start.
    EXPECT_EQ(section->Lock(), 0);
    section->Unlock();
    // Init gives it its spin count; it must not set up a mutex that may be held by then.
    section->Lock();
    section->Init();
    section->Unlock();

    // Recursive on one thread, and still a lock for another.
    EXPECT_EQ(section->Lock(), 0);
    EXPECT_EQ(section->Lock(), 0);
    section->Unlock();
    section->Unlock();
    int taken = 0;
    std::thread other([&] {
        VRKScopeLock lock(section);
        ++taken;
    });
    other.join();
    EXPECT_EQ(taken, 1);

    section->~VRKCriticalSection();
    sWatch.Stop();
    EXPECT_EQ(sWatch.setUpTwice, 0) << "a mutex was set up while already set up";
    EXPECT_EQ(sWatch.setUps + sWatch.staticSetUps, 1) << "set up once";
    EXPECT_EQ(sWatch.destroys, 1) << "destroyed once";
    EXPECT_EQ(sWatch.destroyedUnset, 0);
    EXPECT_FALSE(sWatch.live);
}

}  // namespace
