#include "src/Shared/Cross/Memory/MemoryLib.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

// STAND-IN: the porting layer's HeapCreate/HeapAlloc/HeapFree/HeapDestroy are not available yet.
// A private heap is a list of blocks taken from malloc, so that destroying it releases every
// block still in it.
class PrivateHeap {
public:
    ~PrivateHeap()
    {
        Header* block = m_first;
        while (block != nullptr) {
            Header* next = block->next;
            std::free(block);
            block = next;
        }
    }

    void* Alloc(size_t size)
    {
        auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (block == nullptr)
            return nullptr;
        block->prev = nullptr;
        block->next = m_first;
        if (m_first != nullptr)
            m_first->prev = block;
        m_first = block;
        return block + 1;
    }

    void Free(void* data)
    {
        Header* block = static_cast<Header*>(data) - 1;
        if (block->prev != nullptr)
            block->prev->next = block->next;
        else
            m_first = block->next;
        if (block->next != nullptr)
            block->next->prev = block->prev;
        std::free(block);
    }

private:
    struct alignas(16) Header {
        Header* prev;
        Header* next;
    };
    Header* m_first = nullptr;
};

namespace {

struct Library {
    std::recursive_mutex lock;  // the library's one global lock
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

void PlatOutputDebugString(const char*)
{
    // The platform's debug output is discarded.
}

}  // namespace

void MemoryManagerInitialize() { Lib(); }

MMPool::MMPool(const char* name, uint32_t)
{
    m_magic = kMagic;
    std::snprintf(m_name, sizeof m_name, "%s", name != nullptr ? name : "");
    m_heap = new PrivateHeap;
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

void MMPool::Destroy()
{
    char line[160];
    if (m_alloc != 0) {
        std::snprintf(line, sizeof line, "MemoryLib: (INFO) : Pool %s, Leaks detected (%d)\n", m_name,
                      static_cast<int>(m_alloc));
        PlatOutputDebugString(line);
    }
    std::snprintf(line, sizeof line, "MemoryLib: (INFO) : Pool %s, max alloc %d, max memory %d\n", m_name,
                  static_cast<int>(m_allocMax), 0);
    PlatOutputDebugString(line);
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
    std::lock_guard<std::recursive_mutex> guard(lib.lock);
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
    std::lock_guard<std::recursive_mutex> guard(lib.lock);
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
    std::lock_guard<std::recursive_mutex> guard(lib.lock);
    MMPool* pool = MemPoolResolve(handle);
    return pool != nullptr ? pool->Alloc(size, 0, nullptr) : nullptr;
}

void MemPoolFree(_HMEMPOOL* handle, void* block)
{
    Library& lib = Lib();
    std::lock_guard<std::recursive_mutex> guard(lib.lock);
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
