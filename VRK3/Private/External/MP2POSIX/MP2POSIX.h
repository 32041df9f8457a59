// Counting semaphores with the Multiprocessing Services calling conventions, over one POSIX mutex
// and one condition variable each.
//
// Durations: 0 = do not wait, 0x7FFFFFFF = wait forever, positive = milliseconds, negative =
// microseconds. Results: 0 on success, else one of the codes below; a POSIX error outside the
// table is returned unchanged (positive).
#pragma once

#include <cstdint>
#include <ctime>

typedef struct MP2P_Semaphore* MP2P_SemaphoreID;
typedef int32_t MP2P_Duration;
typedef int32_t MP2P_Status;

enum : MP2P_Status {
    kMP2P_NoErr = 0,
    kMP2P_ParamErr = -50,
    kMP2P_MemFullErr = -108,
    kMP2P_TaskBlockedErr = -29291,
    kMP2P_TimeoutErr = -29296,
    kMP2P_InsufficientResourcesErr = -29298,
    kMP2P_InvalidIDErr = -29299,
};

enum : MP2P_Duration {
    kMP2P_DurationImmediate = 0,
    kMP2P_DurationForever = 0x7FFFFFFF,
};

MP2P_Status MP2P_CreateSemaphore(uint32_t maximum, uint32_t initial, MP2P_SemaphoreID* semaphore);
MP2P_Status MP2P_DeleteSemaphore(MP2P_SemaphoreID semaphore);
MP2P_Status MP2P_SignalSemaphore(MP2P_SemaphoreID semaphore);
MP2P_Status MP2P_WaitOnSemaphore(MP2P_SemaphoreID semaphore, MP2P_Duration duration);
// The absolute time of day `duration` from now (both fields 0x7FFFFFFF for forever, 0 for 0).
void ConvertMPDurationToTimespec(MP2P_Duration duration, timespec* deadline);
// The semaphore's current count (for tests and diagnostics).
uint32_t MP2P_SemaphoreCount(MP2P_SemaphoreID semaphore);
