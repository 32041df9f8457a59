// Storage for the objects of one class in the order they are made. Each new object takes the next
// slot of the current block (rising addresses, every slot starting a cache line); a freed slot is
// taken again before a new one is cut, the last freed first. The tick's walks visit squadrons and
// bodies in creation order, so the objects of one kind that a walk reads one after another lie side
// by side, a few to a page, where the processor's prefetcher follows them; and as every slot starts
// a cache line, an object's hot fields sit on the same few lines whichever slot it has. Blocks are
// kept for the run: a long match of losses and builds settles on a fixed footprint. Where an object
// lies never feeds the simulation.
//
// A class uses it through its own operator new and delete; a request larger than a slot (a derived
// class with more fields) goes to the general allocator. Any thread: a lock guards the blocks and the free slots.
// Under the address sanitizer a free slot is poisoned, so a use after delete is still caught.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define QV_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define QV_POOL_POISON(p, n) ((void)(p), (void)(n))
#define QV_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

class CreationOrderPool {
public:
    static constexpr std::size_t kLine = 64;

    CreationOrderPool(std::size_t objectSize, std::size_t slotsPerBlock)
        : m_slotSize((objectSize + kLine - 1) / kLine * kLine),
          m_slotsPerBlock(slotsPerBlock > 0 ? slotsPerBlock : 1)
    {
    }
    CreationOrderPool(const CreationOrderPool&) = delete;
    CreationOrderPool& operator=(const CreationOrderPool&) = delete;
    // Blocks go back with the pool; the classes' pools live for the whole run and are never
    // destroyed, so an object deleted late in shutdown still has its block.
    ~CreationOrderPool()
    {
        for (void* block : m_blocks) {
            QV_POOL_UNPOISON(block, m_slotSize * m_slotsPerBlock);
            ::operator delete(block, std::align_val_t(kLine));
        }
    }

    // Room for one object of `size` bytes: a slot when it fits one (the class, or a derived class
    // that adds nothing beyond the slot's padding), else the general allocator's (which throws as
    // plain new does).
    void* take(std::size_t size)
    {
        if (size > m_slotSize)
            return ::operator new(size);
        std::lock_guard<std::mutex> hold(m_lock);
        void* slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            if (m_next == m_end) {
                const std::size_t bytes = m_slotSize * m_slotsPerBlock;
                m_blocks.reserve(m_blocks.size() + 1);
                // Room for every slot ever cut to come back.
                m_free.reserve((m_blocks.size() + 1) * m_slotsPerBlock);
                auto* block = static_cast<char*>(::operator new(bytes, std::align_val_t(kLine)));
                m_blocks.push_back(block);
                QV_POOL_POISON(block, bytes);
                m_next = block;
                m_end = block + bytes;
            }
            slot = m_next;
            m_next += m_slotSize;
        }
        ++m_inUse;
        QV_POOL_UNPOISON(slot, size);
        return slot;
    }

    // Gives back what take() gave for the same size.
    void give(void* object, std::size_t size) noexcept
    {
        if (object == nullptr)
            return;
        if (size > m_slotSize) {
            ::operator delete(object);
            return;
        }
        std::lock_guard<std::mutex> hold(m_lock);
        QV_POOL_POISON(object, m_slotSize);
        // Room was reserved with each block: a slot given back never allocates.
        m_free.push_back(object);
        --m_inUse;
    }

    std::size_t inUse() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_inUse;
    }
    std::size_t blockCount() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_blocks.size();
    }
    std::size_t slotSize() const { return m_slotSize; }

private:
    const std::size_t m_slotSize;
    const std::size_t m_slotsPerBlock;
    mutable std::mutex m_lock;
    std::vector<void*> m_blocks;
    // Slots given back, the last on top.
    std::vector<void*> m_free;
    // The untouched rest of the newest block.
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_inUse = 0;
};
