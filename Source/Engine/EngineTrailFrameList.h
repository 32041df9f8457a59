// The time-ordered frames of one engine trail, newest at the head, held in pooled blocks of 16.
// One forward (newest to oldest) and one reverse (oldest to newest) iteration position per list;
// starting an iteration abandons the previous one of that direction. Game thread only.
#pragma once

#include "Source/Engine/EngineTrailFrame.h"

class EngineTrailFrameList {
public:
    EngineTrailFrameList() = default;
    ~EngineTrailFrameList() { clear(); }
    EngineTrailFrameList(const EngineTrailFrameList&) = delete;
    EngineTrailFrameList& operator=(const EngineTrailFrameList&) = delete;

    // A fresh frame at the head (its fields unset), or null when no block can be had, in which
    // case the list is unchanged.
    EngineTrailFrame* newHead();
    EngineTrailFrame* getHead();
    const EngineTrailFrame* getHead() const;
    // Drops the oldest frame; a block goes back to the pool when its last frame goes.
    void popTail();
    void clear();

    EngineTrailFrame* iteratorBegin();
    EngineTrailFrame* iteratorNext();
    EngineTrailFrame* riteratorBegin();
    EngineTrailFrame* riteratorNext();
    // The reverse walk n frames on within its block; past the block's newest frame it moves to
    // the next block's oldest (the rest of the step is dropped). Null when the walk has ended.
    EngineTrailFrame* riteratorNextStep(unsigned long n);

    // A walk from the newest frame to the oldest that leaves the list untouched (for readers that
    // must not move the list's own iterators).
    struct Walk {
        const EngineTrailFrameBlock* block = nullptr;
        int index = 0;
    };
    const EngineTrailFrame* walkBegin(Walk& walk) const;
    const EngineTrailFrame* walkNext(Walk& walk) const;

    int count() const { return m_count; }
    // Frames held by every list of the process.
    static unsigned long getTotalNumber();
    bool empty() const { return m_count == 0; }

private:
    struct Position {
        EngineTrailFrameBlock* block = nullptr;
        int index = 0;
    };

    int m_count = 0;
    EngineTrailFrameBlock* m_head = nullptr;
    EngineTrailFrameBlock* m_tail = nullptr;
    Position m_forward;
    Position m_reverse;
};
