// Named memory pools: each a private heap of its own, so that allocations of one kind stay
// together, are counted and go as a whole with their pool; and small-block pools for blocks of up
// to 128 bytes. One process-wide recursive lock guards every pool operation, so pools serve any
// thread.
#pragma once

#include <cstdint>

struct _HMEMPOOL;

// Creates the lock, the pool-object heap and the pools "Default" and "Strings"; runs once, on the
// first use of the library.
void MemoryManagerInitialize();

// A new pool, or null when a pool of that name (compared without regard to case) exists.
_HMEMPOOL* MemPoolCreate(const char* name, uint32_t initialSize);
// Destroys a created pool with everything still allocated from it; "Default", "Strings" and
// handles that name no pool are left alone.
void MemPoolDestroy(_HMEMPOOL* pool);
void* MemPoolAlloc(_HMEMPOOL* pool, uint32_t size);
void MemPoolFree(_HMEMPOOL* pool, void* block);
_HMEMPOOL* MemPoolDefault();

// The pool behind a handle, for its counters; null when the handle names no pool.
class MMPool;
MMPool* MemPoolResolve(_HMEMPOOL* pool);

class MMPoolBase {
public:
    virtual ~MMPoolBase() = default;
    const char* GetName() const { return m_name; }

    MMPoolBase* m_next = nullptr;
    uint32_t m_magic = 0;
    char m_name[32] = {};
};

class MMPool : public MMPoolBase {
public:
    static constexpr uint32_t kMagic = 0x504F4F4C;  // 'POOL'

    MMPool(const char* name, uint32_t initialSize);
    ~MMPool() override;

    virtual void* Alloc(uint32_t size, int blockType, void* callback);
    virtual void Free(void* block, int freeType);
    virtual bool AllocExist(void* blockInfo) const { return false; }
    virtual bool Validate() const;
    virtual void Lock() { ++m_lockCount; }
    virtual void Unlock() { --m_lockCount; }
    virtual uint32_t GetMemorySize() const { return 0; }
    virtual uint32_t GetMemorySizeMax() const { return 0; }
    virtual uint32_t GetAlloc() const { return m_alloc; }
    virtual uint32_t GetAllocMax() const { return m_allocMax; }
    // Reports leaks and releases the heap with everything still in it; the pool serves nothing
    // afterwards.
    virtual void Destroy();

private:
    int m_lockCount = 0;
    void* m_heap = nullptr;  // the pool's private heap (a HANDLE)
    uint32_t m_alloc = 0;
    uint32_t m_allocMax = 0;
};

// Ties a named pool to the lifetime of an object.
class MemoryPoolObj {
public:
    MemoryPoolObj(const char* name, uint32_t initialSize);
    ~MemoryPoolObj();
    MemoryPoolObj(const MemoryPoolObj&) = delete;
    MemoryPoolObj& operator=(const MemoryPoolObj&) = delete;

    void Release();
    _HMEMPOOL* Handle() const { return m_pool; }

private:
    _HMEMPOOL* m_pool = nullptr;
};

class SmallInternals;

// Blocks of up to 128 bytes in 32 size classes of fixed-size elements, with no header per block:
// the caller passes the size it allocated when it frees. Larger blocks come from "Default".
// Copies share one pool, which lives while any copy does.
class MemPoolSmall {
public:
    // The name is kept, not copied: it must outlive the pool.
    explicit MemPoolSmall(const char* name);
    MemPoolSmall(const MemPoolSmall& other);
    MemPoolSmall& operator=(const MemPoolSmall&) = delete;
    ~MemPoolSmall();

    void* Alloc(uint32_t size);
    void Free(void* block, uint32_t size);

    SmallInternals* Internals() const { return m_internals; }

private:
    SmallInternals* m_internals;
};
