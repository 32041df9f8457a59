#include "src/Shared/Cross/Memory/MemoryLib.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "VRK3/Public/Emu/Win/windows.h"

// A pool's private heap: destroying it releases every block still in it.
class PrivateHeap {
public:
    explicit PrivateHeap(uint32_t initialSize) : m_heap(HeapCreate(kHeapGenerateExceptions, initialSize, 0)) {}
    ~PrivateHeap() { HeapDestroy(m_heap); }
    void* Alloc(size_t size) { return HeapAlloc(m_heap, 0, size); }
    void Free(void* block) { HeapFree(m_heap, 0, block); }
    bool Validate() const { return HeapValidate(m_heap, 0, nullptr) != FALSE; }

private:
    static constexpr DWORD kHeapGenerateExceptions = 4;
    HANDLE m_heap;
};

namespace {

// The library's one global lock.
class GlobalLock {
public:
    GlobalLock() { InitializeCriticalSection(&m_section); }
    void lock() { EnterCriticalSection(&m_section); }
    void unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

struct Library {
    GlobalLock lock;
    MMPool* defaultPool = nullptr;
    MMPool* stringPool = nullptr;
    MMPoolBase* pools = nullptr;  // created pools, in creation order
};

Library& Lib()
{
    // Never destroyed: pools owned by static objects may be released during exit.
    static Library* library = [] {
        auto* lib = new Library;
        lib->defaultPool = new MMPool("Default", 0);
        lib->stringPool = new MMPool("Strings", 0);
        return lib;
    }();
    return *library;
}

}  // namespace

void MemoryManagerInitialize() { Lib(); }

MMPool::MMPool(const char* name, uint32_t initialSize)
{
    m_magic = kMagic;
    std::snprintf(m_name, sizeof m_name, "%s", name != nullptr ? name : "");
    m_heap = new PrivateHeap(initialSize);
}

MMPool::~MMPool() { delete m_heap; }

void* MMPool::Alloc(uint32_t size, int, void*)
{
    if (m_heap == nullptr)
        return nullptr;
    void* block = m_heap->Alloc(size);
    if (block == nullptr)
        return nullptr;
    ++m_alloc;
    if (m_alloc > m_allocMax)
        m_allocMax = m_alloc;
    return block;
}

void MMPool::Free(void* block, int)
{
    if (block == nullptr || m_heap == nullptr)
        return;
    m_heap->Free(block);
    --m_alloc;
}

bool MMPool::Validate() const { return m_heap != nullptr && m_heap->Validate(); }

void MMPool::Destroy()
{
    char line[160];
    if (m_alloc != 0) {
        std::snprintf(line, sizeof line, "MemoryLib: (INFO) : Pool %s, Leaks detected (%d)\n", m_name,
                      static_cast<int>(m_alloc));
        OutputDebugStringA(line);
    }
    std::snprintf(line, sizeof line, "MemoryLib: (INFO) : Pool %s, max alloc %d, max memory %d\n", m_name,
                  static_cast<int>(m_allocMax), 0);
    OutputDebugStringA(line);
    delete m_heap;
    m_heap = nullptr;
    m_alloc = 0;
}

MMPool* MemPoolResolve(_HMEMPOOL* pool)
{
    auto* base = reinterpret_cast<MMPoolBase*>(pool);
    if (base == nullptr || base->m_magic != MMPool::kMagic)
        return nullptr;
    return static_cast<MMPool*>(base);
}

_HMEMPOOL* MemPoolCreate(const char* name, uint32_t initialSize)
{
    Library& lib = Lib();
    std::lock_guard<GlobalLock> guard(lib.lock);
    const char* wanted = name != nullptr ? name : "";
    MMPoolBase** tail = &lib.pools;
    for (MMPoolBase* pool = lib.pools; pool != nullptr; pool = pool->m_next) {
        if (strcasecmp(pool->GetName(), wanted) == 0)
            return nullptr;
        tail = &pool->m_next;
    }
    auto* pool = new MMPool(wanted, initialSize);
    *tail = pool;
    return reinterpret_cast<_HMEMPOOL*>(static_cast<MMPoolBase*>(pool));
}

void MemPoolDestroy(_HMEMPOOL* handle)
{
    Library& lib = Lib();
    std::lock_guard<GlobalLock> guard(lib.lock);
    MMPool* pool = MemPoolResolve(handle);
    if (pool == nullptr || pool == lib.defaultPool || pool == lib.stringPool)
        return;
    for (MMPoolBase** link = &lib.pools; *link != nullptr; link = &(*link)->m_next) {
        if (*link == pool) {
            *link = pool->m_next;
            pool->Destroy();
            pool->m_magic = 0;
            delete pool;
            return;
        }
    }
}

void* MemPoolAlloc(_HMEMPOOL* handle, uint32_t size)
{
    Library& lib = Lib();
    std::lock_guard<GlobalLock> guard(lib.lock);
    MMPool* pool = MemPoolResolve(handle);
    return pool != nullptr ? pool->Alloc(size, 0, nullptr) : nullptr;
}

void MemPoolFree(_HMEMPOOL* handle, void* block)
{
    Library& lib = Lib();
    std::lock_guard<GlobalLock> guard(lib.lock);
    MMPool* pool = MemPoolResolve(handle);
    if (pool != nullptr)
        pool->Free(block, 0);
}

_HMEMPOOL* MemPoolDefault()
{
    return reinterpret_cast<_HMEMPOOL*>(static_cast<MMPoolBase*>(Lib().defaultPool));
}

MemoryPoolObj::MemoryPoolObj(const char* name, uint32_t initialSize)
    : m_pool(MemPoolCreate(name, initialSize))
{
}

MemoryPoolObj::~MemoryPoolObj() { Release(); }

void MemoryPoolObj::Release()
{
    if (m_pool != nullptr) {
        MemPoolDestroy(m_pool);
        m_pool = nullptr;
    }
}
