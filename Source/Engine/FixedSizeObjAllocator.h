// A pool for objects of one class: blocks of a fixed number of slots taken from the default
// memory pool, a stack of free slots, a count of slots in use. Blocks go back only when the pool
// itself is destroyed (at exit), so a steady state of creations and deletions allocates nothing.
//
// Game thread only. A block that cannot be had is a fatal report and the allocation yields null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class FixedSizeObjAllocatorBase {
public:
    // Where blocks come from; the default memory pool unless a test replaces it.
    typedef void* (*BlockSource)(uint32_t bytes);
    static BlockSource s_blockSource;
    static void* DefaultBlockSource(uint32_t bytes);

    uint32_t inUse() const { return m_inUse; }
    uint32_t blockCount() const { return static_cast<uint32_t>(m_blocks.size()); }
    uint32_t freeCount() const { return static_cast<uint32_t>(m_free.size()); }

    FixedSizeObjAllocatorBase(const FixedSizeObjAllocatorBase&) = delete;
    FixedSizeObjAllocatorBase& operator=(const FixedSizeObjAllocatorBase&) = delete;

protected:
    FixedSizeObjAllocatorBase(const char* name, uint32_t slotSize, uint32_t slotsPerBlock);
    ~FixedSizeObjAllocatorBase();

    void* allocSlot();
    void freeSlot(void* slot);

private:
    bool AddBlock();

    const char* m_name;
    uint32_t m_slotSize;
    uint32_t m_slotsPerBlock;
    std::vector<void*> m_free;
    std::vector<void*> m_blocks;
    uint32_t m_inUse = 0;
};

template <class T, uint32_t SlotsPerBlock>
class FixedSizeObjAllocator : public FixedSizeObjAllocatorBase {
public:
    explicit FixedSizeObjAllocator(const char* name)
        : FixedSizeObjAllocatorBase(name, static_cast<uint32_t>(kSlot), SlotsPerBlock)
    {
    }
    // Raw storage for one T, or null.
    void* allocate() { return allocSlot(); }
    void release(void* slot) { freeSlot(slot); }

private:
    static constexpr size_t kAlign = alignof(T) < alignof(void*) ? alignof(void*) : alignof(T);
    static constexpr size_t kSlot = (sizeof(T) + kAlign - 1) / kAlign * kAlign;
};

// The one pool of a class, made on first use and kept for the whole run: its objects may outlive
// any owner that could destroy it.
template <class T, uint32_t SlotsPerBlock>
FixedSizeObjAllocator<T, SlotsPerBlock>& ClassPool(const char* name)
{
    static auto* pool = new FixedSizeObjAllocator<T, SlotsPerBlock>(name);
    return *pool;
}

// Class-level new and delete through a pool: a slot for an object of exactly T's size, the
// general allocator for a derived class of another size.
template <class T, class PoolT>
void* TakeSlot(PoolT& pool, size_t size)
{
    if (size != sizeof(T))
        return ::operator new(size);
    void* slot = pool.allocate();
    if (slot == nullptr)
        throw std::bad_alloc();
    return slot;
}

template <class T, class PoolT>
void GiveSlot(PoolT& pool, void* slot, size_t size)
{
    if (slot == nullptr)
        return;
    if (size != sizeof(T))
        ::operator delete(slot);
    else
        pool.release(slot);
}
