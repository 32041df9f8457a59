/*
 * Builds counting semaphores from a mutex, a condition variable and a count that stays between 0
 * and the maximum. A wait takes one from the count or sleeps until a signal adds one, and both
 * change it only with the mutex held. Timed waits first turn their duration into an absolute
 * deadline. A semaphore may be deleted only when no thread is using it any more.
 */
#include "VRK3/Private/External/MP2POSIX/MP2POSIX.h"

#include <pthread.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdlib>

struct MP2P_Semaphore {
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    uint32_t waiting;   // set by a waiter before each sleep, cleared by the signal that wakes it
    uint32_t maximum;
    uint32_t count;
};

namespace {

// The pthread calls return their error instead of setting errno, so their results can be passed
// straight in.
MP2P_Status Translate(int error)
{
    switch (error) {
    case 0: return kMP2P_NoErr;
    case EINVAL: return kMP2P_ParamErr;
    case ENOMEM: return kMP2P_MemFullErr;
    case EDEADLK: return kMP2P_TaskBlockedErr;
    case ETIMEDOUT: return kMP2P_TimeoutErr;
    case EAGAIN: return kMP2P_InsufficientResourcesErr;
    default: return error;
    }
}

// 1500 (milliseconds) gives 1500000000 and -250 (microseconds) gives 250000. Widening before the
// negation keeps the lowest 32-bit value from overflowing.
uint64_t DurationToNanoseconds(MP2P_Duration duration)
{
    if (duration > 0)
        return uint64_t(duration) * 1000000u;
    return uint64_t(-int64_t(duration)) * 1000u;
}

// Needs the mutex held and a count above 0, as the unsigned count would otherwise wrap. It
// releases the mutex, so callers return at once.
MP2P_Status TakeOne(MP2P_Semaphore* semaphore)
{
    --semaphore->count;
    return Translate(pthread_mutex_unlock(&semaphore->mutex));
}

}  // namespace

void ConvertMPDurationToTimespec(MP2P_Duration duration, timespec* deadline)
{
    if (deadline == nullptr)
        return;
    if (duration == kMP2P_DurationForever) {
        // Markers, not a usable time: this tv_nsec exceeds 999999999, so MP2P_WaitOnSemaphore
        // handles forever with pthread_cond_wait instead.
        deadline->tv_sec = 0x7FFFFFFF;
        deadline->tv_nsec = 0x7FFFFFFF;
        return;
    }
    if (duration == kMP2P_DurationImmediate) {
        deadline->tv_sec = 0;
        deadline->tv_nsec = 0;
        return;
    }
    const uint64_t nanoseconds = DurationToNanoseconds(duration);
    timeval now;
    // Time of day is the clock that a condition variable with default attributes measures against.
    gettimeofday(&now, nullptr);
    deadline->tv_sec = now.tv_sec + time_t(nanoseconds / 1000000000u);
    deadline->tv_nsec = long(now.tv_usec) * 1000 + long(nanoseconds % 1000000000u);
    // Both parts are below one second, so one carry is enough. At 10 s and 700000 us, 1500 ms
    // gives 11 s and 1200000000 ns, which becomes 12 s and 200000000 ns.
    if (deadline->tv_nsec >= 1000000000) {
        deadline->tv_sec += 1;
        deadline->tv_nsec -= 1000000000;
    }
}

MP2P_Status MP2P_CreateSemaphore(uint32_t maximum, uint32_t initial, MP2P_SemaphoreID* out)
{
    if (initial > maximum || out == nullptr)
        return kMP2P_ParamErr;
    // Zeroed memory starts with waiting clear; the caller's handle is written only on success.
    auto* semaphore = static_cast<MP2P_Semaphore*>(std::calloc(1, sizeof(MP2P_Semaphore)));
    if (semaphore == nullptr)
        return kMP2P_MemFullErr;
    int error = pthread_mutex_init(&semaphore->mutex, nullptr);
    if (error != 0) {
        std::free(semaphore);
        return Translate(error);
    }
    error = pthread_cond_init(&semaphore->condition, nullptr);
    if (error != 0) {
        pthread_mutex_destroy(&semaphore->mutex);
        std::free(semaphore);
        return Translate(error);
    }
    semaphore->maximum = maximum;
    semaphore->count = initial;
    *out = semaphore;
    return kMP2P_NoErr;
}

MP2P_Status MP2P_DeleteSemaphore(MP2P_SemaphoreID semaphore)
{
    if (semaphore == nullptr)
        return kMP2P_InvalidIDErr;
    const int mutexError = pthread_mutex_destroy(&semaphore->mutex);
    const int conditionError = pthread_cond_destroy(&semaphore->condition);
    std::free(semaphore);
    // The memory is already freed whatever the two results were, so an error here must not lead to
    // a second delete.
    return mutexError != 0 ? Translate(mutexError) : Translate(conditionError);
}

MP2P_Status MP2P_SignalSemaphore(MP2P_SemaphoreID semaphore)
{
    if (semaphore == nullptr)
        return kMP2P_InvalidIDErr;
    int error = pthread_mutex_lock(&semaphore->mutex);
    if (error != 0)
        return Translate(error);
    if (semaphore->count >= semaphore->maximum) {
        pthread_mutex_unlock(&semaphore->mutex);
        return kMP2P_InsufficientResourcesErr;
    }
    // Waiters sleep only while the count is 0, so only the 0 -> 1 step has anyone to wake.
    if (semaphore->count++ == 0 && semaphore->waiting != 0) {
        semaphore->waiting = 0;
        // The flag does not tell how many sleep, so all are woken. With three sleepers and a count
        // of 1, one caller takes it and the rest find 0, set waiting again and sleep.
        error = pthread_cond_broadcast(&semaphore->condition);
        if (error != 0) {
            pthread_mutex_unlock(&semaphore->mutex);
            return Translate(error);
        }
    }
    return Translate(pthread_mutex_unlock(&semaphore->mutex));
}

MP2P_Status MP2P_WaitOnSemaphore(MP2P_SemaphoreID semaphore, MP2P_Duration duration)
{
    if (semaphore == nullptr)
        return kMP2P_InvalidIDErr;
    int error = pthread_mutex_lock(&semaphore->mutex);
    if (error != 0)
        return Translate(error);
    if (duration == kMP2P_DurationImmediate) {
        if (semaphore->count > 0)
            return TakeOne(semaphore);
        pthread_mutex_unlock(&semaphore->mutex);
        return kMP2P_TimeoutErr;
    }
    timespec deadline;
    // Computed once, outside the loop, so waking to a count of 0 does not extend the total wait.
    if (duration != kMP2P_DurationForever)
        ConvertMPDurationToTimespec(duration, &deadline);
    for (;;) {
        if (semaphore->count > 0)
            return TakeOne(semaphore);
        semaphore->waiting = 1;
        error = duration == kMP2P_DurationForever
                    ? pthread_cond_wait(&semaphore->condition, &semaphore->mutex)
                    : pthread_cond_timedwait(&semaphore->condition, &semaphore->mutex, &deadline);
        if (error != 0) {
            pthread_mutex_unlock(&semaphore->mutex);
            return Translate(error);
        }
    }
}

// A snapshot that may be stale on return; a null handle reads as 0, like an empty semaphore.
uint32_t MP2P_SemaphoreCount(MP2P_SemaphoreID semaphore)
{
    if (semaphore == nullptr)
        return 0;
    pthread_mutex_lock(&semaphore->mutex);
    const uint32_t count = semaphore->count;
    pthread_mutex_unlock(&semaphore->mutex);
    return count;
}
