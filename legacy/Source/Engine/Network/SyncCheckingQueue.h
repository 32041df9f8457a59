// What a ship's build queue adds to the legacy minimal sync word: the number of its job types and
// its first job alone, read into plain values so that the word's arithmetic does not depend on how
// the queue keeps its jobs. Game thread only.
#pragma once

#include <cstdint>

class Ship;

struct SyncQueueView {
    bool present = false;
    uint32_t jobTypes = 0;
    bool hasJob = false;
    // The first job.
    uint32_t id = 0;
    bool unitCapsReached = false;
    // The cost left, raw 22.10 fixed point.
    int32_t costLeftRaw = 0;
    bool hasType = false;
    uint32_t typeIdToBuild = 0;
    bool useUnitCaps = false;
    int32_t familyIndex = 0;
    int32_t shipTypeIndex = 0;
};

// The ship's queue as the word reads it; `present` false without one.
SyncQueueView SyncQueueOf(const Ship& ship);
// The queue's terms for a ship whose second counter is k (every sum wraps modulo 2^32).
uint32_t SyncQueueTerm(const SyncQueueView& queue, uint32_t k);
