/*
 * Implements a named event that processes share through POSIX shared memory. Open maps the object,
 * lets one opener initialise it, and enters the process in a table of holders; the destructor
 * clears that entry and removes the name when it sees no other live holder. Set, Reset and Wait
 * work on one flag under a mutex and condition variable that lie in the mapping. The flag stays
 * set until Reset, or until an Open that finds no live holder.
 */
#include "Compat/SharedEvents/SharedEvent.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace {

// Has to be 0: new shared memory is filled with zeros, and that is how the first opener is
// recognised.
constexpr uint32_t kStateFresh = 0;
constexpr uint32_t kStateInitialising = 1;
constexpr uint32_t kStateReady = 2;
constexpr int kMaxHolders = 32;

// Locks a robust mutex; a holder that died with it is taken over (the flag and the list of holders
// stay sound: every change to them is a single store).
void Lock(pthread_mutex_t* mutex)
{
    // With EOWNERDEAD the mutex has been acquired. It must be marked consistent before it is
    // unlocked, or it becomes unusable for everyone.
    if (pthread_mutex_lock(mutex) == EOWNERDEAD)
        pthread_mutex_consistent(mutex);
}

// Signal 0 only checks that the process exists, and EPERM still means that it does. Values of 0
// and below are kept out because kill reads them as process groups.
bool Alive(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno != ESRCH); }

}  // namespace

struct SharedEvent::Shared {
    uint32_t state;
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    uint32_t signalled;
    // One slot per open object, 0 when free; a process that opens the event twice fills two.
    pid_t holders[kMaxHolders];
};

SharedEvent::SharedEvent(std::string name, Shared* shared) : m_name(std::move(name)), m_shared(shared) {}

SharedEvent* SharedEvent::Open(const char* name)
{
    // `name` must not be null. Later slashes become underscores, so "a/b" and "a_b" open the same
    // event.
    std::string shmName = std::string("/") + name;
    for (size_t i = 1; i < shmName.size(); ++i) {
        if (shmName[i] == '/')
            shmName[i] = '_';
    }
    const int fd = shm_open(shmName.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Two openers may both get here with a new object; setting the same size twice changes no
    // contents.
    if (fstat(fd, &info) != 0 || (info.st_size < static_cast<off_t>(sizeof(Shared)) && ftruncate(fd, sizeof(Shared)) != 0)) {
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (memory == MAP_FAILED)
        return nullptr;
    auto* shared = static_cast<Shared*>(memory);

    // The first opener sets the object up; the others wait until it is ready.
    uint32_t expected = kStateFresh;
    if (__atomic_compare_exchange_n(&shared->state, &expected, kStateInitialising, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE)) {
        pthread_mutexattr_t mutexAttr;
        pthread_mutexattr_init(&mutexAttr);
        pthread_mutexattr_setpshared(&mutexAttr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&mutexAttr, PTHREAD_MUTEX_ROBUST);
        pthread_mutex_init(&shared->mutex, &mutexAttr);
        pthread_mutexattr_destroy(&mutexAttr);
        pthread_condattr_t condAttr;
        pthread_condattr_init(&condAttr);
        pthread_condattr_setpshared(&condAttr, PTHREAD_PROCESS_SHARED);
        // Has to be the clock that Wait reads for its deadline.
        pthread_condattr_setclock(&condAttr, CLOCK_MONOTONIC);
        pthread_cond_init(&shared->cond, &condAttr);
        pthread_condattr_destroy(&condAttr);
        shared->signalled = 0;
        std::memset(shared->holders, 0, sizeof shared->holders);
        // Stored last, with release order, so an opener that loads it with acquire order sees the
        // finished mutex and condition variable.
        __atomic_store_n(&shared->state, kStateReady, __ATOMIC_RELEASE);
    } else {
        for (int spins = 0; __atomic_load_n(&shared->state, __ATOMIC_ACQUIRE) != kStateReady; ++spins) {
            if (spins > 20000) {
                munmap(memory, sizeof(Shared));
                return nullptr;
            }
            sched_yield();
        }
    }

    Lock(&shared->mutex);
    bool held = false;
    for (pid_t& holder : shared->holders) {
        // Frees the slots of dead processes. If the only holder set the event and was killed, the
        // flag is still 1 here and is cleared below.
        if (holder != 0 && !Alive(holder))
            holder = 0;
        held = held || holder != 0;
    }
    // Nobody holds the event any more: it starts again as a new one.
    if (!held)
        shared->signalled = 0;
    bool registered = false;
    for (pid_t& holder : shared->holders) {
        if (holder == 0 && !registered) {
            holder = getpid();
            registered = true;
        }
    }
    pthread_mutex_unlock(&shared->mutex);
    if (!registered) {
        munmap(memory, sizeof(Shared));
        return nullptr;
    }
    return new SharedEvent(shmName, shared);
}

SharedEvent::~SharedEvent()
{
    Lock(&m_shared->mutex);
    const pid_t self = getpid();
    bool others = false;
    bool removed = false;
    for (pid_t& holder : m_shared->holders) {
        // Clears a single slot. A second object opened by this process keeps its own, which counts
        // as a live holder, so the name stays.
        if (holder == self && !removed) {
            holder = 0;
            removed = true;
        } else if (holder != 0 && Alive(holder)) {
            others = true;
        }
    }
    pthread_mutex_unlock(&m_shared->mutex);
    munmap(m_shared, sizeof(Shared));
    if (!others)
        shm_unlink(m_name.c_str());
}

void SharedEvent::Set()
{
    Lock(&m_shared->mutex);
    m_shared->signalled = 1;
    pthread_cond_broadcast(&m_shared->cond);
    pthread_mutex_unlock(&m_shared->mutex);
}

void SharedEvent::Reset()
{
    Lock(&m_shared->mutex);
    m_shared->signalled = 0;
    pthread_mutex_unlock(&m_shared->mutex);
}

uint32_t SharedEvent::Wait(uint32_t milliseconds)
{
    timespec deadline {};
    // The deadline is absolute and computed once, so early wake-ups do not lengthen the wait. 1500
    // ms from 10.7 s gives 11 s and 1200000000 ns, carried over to 12.2 s.
    if (milliseconds != kWaitForever) {
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += milliseconds / 1000;
        deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
    }
    Lock(&m_shared->mutex);
    uint32_t result = kSignalled;
    // Tested before any wait, so an event already set succeeds even with a timeout of 0.
    while (m_shared->signalled == 0) {
        const int error = milliseconds == kWaitForever ? pthread_cond_wait(&m_shared->cond, &m_shared->mutex)
                                                       : pthread_cond_timedwait(&m_shared->cond, &m_shared->mutex, &deadline);
        if (error == EOWNERDEAD) {
            pthread_mutex_consistent(&m_shared->mutex);
        } else if (error == ETIMEDOUT) {
            // Set may have run between the timeout and the return of the mutex, so the flag
            // decides.
            result = m_shared->signalled != 0 ? kSignalled : kTimedOut;
            break;
        } else if (error != 0) {
            result = kFailed;
            break;
        }
    }
    pthread_mutex_unlock(&m_shared->mutex);
    return result;
}
