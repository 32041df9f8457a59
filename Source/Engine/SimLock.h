// The simulation lock test: a debugging harness that runs two copies of the game on one machine in
// lock step, one simulation frame at a time. The "Create" process (option simlockCreate) writes its
// frame number and a log of records to a shared file after each tick; the "Confirm" process
// (option simlockConfirm) waits for it before and after each of its own ticks, so that the two
// simulations can be compared frame by frame. Once locked, Create runs frame k only after Confirm
// has finished frame k-1, and Confirm starts frame k only after Create has written frame k.
//
// The processes meet through five named manual-reset events shared between processes; their names
// carry the lock file's path, so that pairs of processes on different files do not meet. Create
// asks for the lock on its first tick and waits until Confirm answers. Without either option the
// harness turns itself off on the first tick, after which a tick pays one comparison per call.
//
// Lock file (the option simlockPath, or "SimLock.dat"), little-endian, rewritten from its start
// each frame: frame number (4 bytes), record count n (4), n records of 32 bytes.
//
// Game thread only. The events and the file stay open until the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <list>

class SharedEvent;

// One record carried from Create to Confirm, copied as a block.
struct GLOBAL_SimLock_Log {
    uint8_t bytes[32];
};

struct GLOBAL_SimLock {
    enum State : int32_t { Requested = -2, Off = -1, Ready = 0, Locking = 1, Locked = 2 };
    enum Role : int32_t { Undecided = -1, Create = 0, Confirm = 1 };

    ~GLOBAL_SimLock();

    int32_t state = Ready;
    int32_t role = Undecided;
    SharedEvent* lockInit = nullptr;
    SharedEvent* lockAck = nullptr;
    SharedEvent* lockFail = nullptr;
    SharedEvent* frameSent = nullptr;
    SharedEvent* frameSeen = nullptr;
    FILE* file = nullptr;
    // Confirm runs the current frame without Create's log (it is behind Create).
    bool skipFrame = false;
    std::list<GLOBAL_SimLock_Log> log;
    std::list<GLOBAL_SimLock_Log>::iterator readPosition = log.end();
};

extern GLOBAL_SimLock GSL;

// The harness's step at the start (0) or end (1) of a tick with the universe's frame count:
// 0 nothing, 1 Create waited for Confirm, 2 Confirm received a frame.
int32_t simLockStep(int32_t phase, uint32_t frameCount);
// Starts a lock from the Create side; the wait's result.
uint32_t triggerSimLock(uint32_t frameCount);
// Opens the lock file (Create writes the frame count and no records).
void initSimLockLog(uint32_t frameCount);
// Writes n and the records at the current position and empties the log.
void writeSimLockLog();
// Empties the log, reads n and the records at the current position and points readPosition at the
// first; a file too short for what it announces gives no records and a trace.
void readSimLockLog();
