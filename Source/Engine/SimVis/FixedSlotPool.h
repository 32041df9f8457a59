// A pool of fixed-size slots for one object type, taken in blocks of N from the default memory
// pool: a freed slot is reused at once, and no general heap allocation happens per object. A slot
// is sizeof(T) + 8 rounded down to a multiple of 8. The pool never shrinks; its blocks go back
// when it is destroyed. Objects' destructors are the caller's business. Game thread only.
// The visuals' pool, owned by whoever holds it; the class-level pools of the simulation's objects
// (weapon fire, bodies, controllers) are FixedSizeObjAllocator (Source/Engine/FixedSizeObjAllocator.h),
// kept for the whole run and handing out a block from its start upward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/Shared/Cross/Memory/MemoryLib.h"

template <class T, unsigned N>
class FixedSlotPool {
public:
    static constexpr size_t kSlot = (sizeof(T) + 8) / 8 * 8;

    FixedSlotPool() { AllocateNewBlock(); }
    virtual ~FixedSlotPool()
    {
        for (void* block : m_blocks)
            MemPoolFree(MemPoolDefault(), block);
    }
    FixedSlotPool(const FixedSlotPool&) = delete;
    FixedSlotPool& operator=(const FixedSlotPool&) = delete;

    // A free slot (the last freed, or the highest of a new block); null when no block can be had.
    void* Allocate()
    {
        if (m_free.empty())
            AllocateNewBlock();
        if (m_free.empty())
            return nullptr;
        void* slot = m_free.back();
        m_free.pop_back();
        ++m_live;
        return slot;
    }
    void Deallocate(void* slot)
    {
        if (slot == nullptr)
            return;
        m_free.push_back(slot);
        --m_live;
    }
    // Appends the new block's slots in address order, so that the next Allocate takes its highest.
    void AllocateNewBlock()
    {
        auto* block = static_cast<uint8_t*>(MemPoolAlloc(MemPoolDefault(), static_cast<uint32_t>(N * kSlot)));
        if (block == nullptr)
            return;
        m_free.reserve(m_free.size() + N);
        for (unsigned i = 0; i < N; ++i)
            m_free.push_back(block + i * kSlot);
        m_blocks.push_back(block);
    }

    int32_t liveCount() const { return m_live; }
    size_t blockCount() const { return m_blocks.size(); }
    size_t freeCount() const { return m_free.size(); }

private:
    std::vector<void*> m_free;
    std::vector<void*> m_blocks;
    int32_t m_live = 0;
};
