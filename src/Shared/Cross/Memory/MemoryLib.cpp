/*
 * Serves named heaps and small-block pools, all under one recursive lock. A pool handle is the
 * address of the pool object, and MemPoolResolve checks its tag before an allocation, free or
 * destruction goes ahead. A MemPoolSmall request passes to SmallInternals, which picks a size
 * class, then to that class's FSPool, which finds or creates a chunk, and last to FSChunks, which
 * takes an element off its free list. SmallInternals and FSPool objects are themselves blocks of
 * the default pool, so a thread often takes the lock again while it already holds it.
 */
#include "src/Shared/Cross/Memory/MemoryLib.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <strings.h>

#include "src/Shared/Cross/Memory/SmallInternals.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace {

constexpr DWORD kHeapGenerateExceptions = 4;

// The library's one global lock: a recursive critical section.
class GlobalLock {
public:
    GlobalLock() { InitializeCriticalSection(&m_section); }
    // The lower-case names lock and unlock are what std::lock_guard calls.
    void lock() { EnterCriticalSection(&m_section); }
    void unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

typedef std::lock_guard<GlobalLock> Locked;

struct Library {
    GlobalLock lock;
    HANDLE poolHeap = nullptr;  // the pool objects themselves
    MMPool* defaultPool = nullptr;
    MMPool* stringPool = nullptr;
    // The default and string pools are not linked here.
    MMPoolBase* pools = nullptr;  // created pools, in creation order
};

// Takes the heap as an argument because Lib() calls this while its static is still being
// initialised, when calling Lib() again would be undefined behaviour.
MMPool* NewPool(HANDLE poolHeap, const char* name, uint32_t initialSize)
{
    void* memory = HeapAlloc(poolHeap, 0, sizeof(MMPool));
    return memory != nullptr ? new (memory) MMPool(name, initialSize) : nullptr;
}

void DeletePool(HANDLE poolHeap, MMPool* pool)
{
    pool->~MMPool();
    HeapFree(poolHeap, 0, pool);
}

Library& Lib()
{
    // Never destroyed: pools owned by static objects may be released during exit.
    static Library* library = [] {
        auto* lib = new Library;
        lib->poolHeap = HeapCreate(0, 0, 0);
        lib->defaultPool = NewPool(lib->poolHeap, "Default", 0);
        lib->stringPool = NewPool(lib->poolHeap, "Strings", 0);
        return lib;
    }();
    return *library;
}

GlobalLock& GetGlobalLock() { return Lib().lock; }

// One more live block, keeping the largest count seen.
void CountUp(uint32_t& live, uint32_t& liveMax)
{
    ++live;
    if (live > liveMax)
        liveMax = live;
}

// Goes through MMPoolBase because MemPoolResolve turns the handle back into an MMPoolBase pointer;
// both casts must agree on the address.
_HMEMPOOL* HandleOf(MMPool* pool) { return reinterpret_cast<_HMEMPOOL*>(static_cast<MMPoolBase*>(pool)); }

}  // namespace

void MemoryManagerInitialize() { Lib(); }

MMPool::MMPool(const char* name, uint32_t initialSize)
{
    m_magic = kMagic;
    std::snprintf(m_name, sizeof m_name, "%s", name != nullptr ? name : "");
    m_heap = HeapCreate(kHeapGenerateExceptions, initialSize, 0);
}

MMPool::~MMPool()
{
    if (m_heap != nullptr)
        HeapDestroy(m_heap);
}

// Takes no lock itself: the heap and the counters rely on the caller, such as MemPoolAlloc,
// holding the global one. A failed allocation leaves the counters as they were.
void* MMPool::Alloc(uint32_t size, int, void*)
{
    if (m_heap == nullptr)
        return nullptr;
    void* block = HeapAlloc(m_heap, 0, size);
    if (block == nullptr)
        return nullptr;
    CountUp(m_alloc, m_allocMax);
    return block;
}

// The block must come from this pool's Alloc, since the live count drops by one for any non-null
// pointer.
void MMPool::Free(void* block, int)
{
    if (block == nullptr || m_heap == nullptr)
        return;
    HeapFree(m_heap, 0, block);
    --m_alloc;
}

bool MMPool::Validate() const { return m_heap != nullptr && HeapValidate(m_heap, 0, nullptr) != FALSE; }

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
    // Every block goes with the heap, so the live count is simply set to 0. The null m_heap makes
    // Alloc and Free return early and keeps the destructor from destroying the heap a second time.
    if (m_heap != nullptr)
        HeapDestroy(m_heap);
    m_heap = nullptr;
    m_alloc = 0;
}

// Reads the tag through the pointer, so a handle must be null or point to readable memory.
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
    Locked guard(lib.lock);
    const char* wanted = name != nullptr ? name : "";
    // Ends up at the last pool's m_next, or at lib.pools when the list is empty, so one store
    // appends in either case. The lock is held from this scan to that store, so two threads cannot
    // both add the same name.
    MMPoolBase** tail = &lib.pools;
    for (MMPoolBase* pool = lib.pools; pool != nullptr; pool = pool->m_next) {
        if (strcasecmp(pool->GetName(), wanted) == 0)
            return nullptr;
        tail = &pool->m_next;
    }
    MMPool* pool = NewPool(lib.poolHeap, wanted, initialSize);
    if (pool == nullptr)
        return nullptr;
    *tail = pool;
    return HandleOf(pool);
}

void MemPoolDestroy(_HMEMPOOL* handle)
{
    Library& lib = Lib();
    Locked guard(lib.lock);
    MMPool* pool = MemPoolResolve(handle);
    if (pool == nullptr || pool == lib.defaultPool || pool == lib.stringPool)
        return;
    // Walks the addresses of the links rather than the pools, so the first pool needs no special
    // case. The pool is unlinked before it is deleted because m_next lies inside it.
    for (MMPoolBase** link = &lib.pools; *link != nullptr; link = &(*link)->m_next) {
        if (*link == pool) {
            *link = pool->m_next;
            pool->Destroy();
            pool->m_magic = 0;
            DeletePool(lib.poolHeap, pool);
            return;
        }
    }
}

void* MemPoolAlloc(_HMEMPOOL* handle, uint32_t size)
{
    Locked guard(GetGlobalLock());
    MMPool* pool = MemPoolResolve(handle);
    return pool != nullptr ? pool->Alloc(size, 0, nullptr) : nullptr;
}

void MemPoolFree(_HMEMPOOL* handle, void* block)
{
    Locked guard(GetGlobalLock());
    MMPool* pool = MemPoolResolve(handle);
    if (pool != nullptr)
        pool->Free(block, 0);
}

_HMEMPOOL* MemPoolDefault() { return HandleOf(Lib().defaultPool); }

// When the name is taken the handle is null; allocations through it then return null and Release
// does nothing.
MemoryPoolObj::MemoryPoolObj(const char* name, uint32_t initialSize)
    : m_pool(MemPoolCreate(name, initialSize))
{
}

MemoryPoolObj::~MemoryPoolObj() { Release(); }

void MemoryPoolObj::Release()
{
    if (m_pool != nullptr) {
        MemPoolDestroy(m_pool);
        // Makes a second Release, or the destructor after an explicit one, do nothing.
        m_pool = nullptr;
    }
}

// ---- Small blocks ------------------------------------------------------------------------------

FSChunks::FSChunks(uint32_t elementUnits)
    : prev(nullptr), next(nullptr), unit(elementUnits), committed(kPageBytes)
{
    // For 128-byte elements unit is 64: the first page gives (4096 - 40) / 2 = 2028 units, so
    // capacity is 31 and limit 1984. The 44 units left over are used once the next page is
    // committed.
    const uint32_t units = AreaUnits(committed);
    limit = units - units % unit;
    capacity = units / unit;
    freeHead = 0;
    freeCount = static_cast<uint16_t>(capacity);
}

FSChunks* FSChunks::Create(uint32_t elementSize)
{
    char* base = static_cast<char*>(VirtualAlloc(nullptr, kReserveBytes, MEM_RESERVE, PAGE_NOACCESS));
    if (base == nullptr)
        return nullptr;
    // Only the second page is committed, and the header goes at its start. Reservation() steps
    // back one page to find the base that VirtualFree needs.
    if (VirtualAlloc(base + kPageBytes, kPageBytes, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
        VirtualFree(base, 0, MEM_RELEASE);
        return nullptr;
    }
    // Rounds an odd byte size up to whole 16-bit units.
    auto* chunk = new (base + kPageBytes) FSChunks((elementSize + 1) / 2);
    chunk->Thread(0, chunk->limit);
    return chunk;
}

void FSChunks::Release() { VirtualFree(const_cast<void*>(Reservation()), 0, MEM_RELEASE); }

// The last element gets the position `to`, which is no element yet. That link is never followed,
// because freeCount reaches 0 first and Extend then sets a new freeHead.
void FSChunks::Thread(uint32_t from, uint32_t to)
{
    uint16_t* area = Area();
    for (uint32_t position = from; position < to; position += unit)
        area[position] = static_cast<uint16_t>(position + unit);
}

// Call only with freeCount at 0: freeHead and freeCount are overwritten, so elements still free
// would be lost. With 128-byte elements the second page raises units to 4076, capacity from 31 to
// 63 and limit to 4032; the 32 new elements start at the old limit, 1984, and the first of them
// spans the page boundary. At the commit limit there are 28652 units, so positions fit in 16 bits.
bool FSChunks::Extend()
{
    if (committed >= kCommitLimit)
        return false;
    if (VirtualAlloc(reinterpret_cast<char*>(this) + committed, kPageBytes, MEM_COMMIT, PAGE_READWRITE) == nullptr)
        return false;
    committed += kPageBytes;
    const uint32_t units = AreaUnits(committed);
    const uint32_t oldLimit = limit;
    const uint32_t oldCapacity = capacity;
    limit = units - units % unit;
    capacity = units / unit;
    freeHead = static_cast<uint16_t>(oldLimit);
    freeCount = static_cast<uint16_t>(capacity - oldCapacity);
    Thread(oldLimit, limit);
    return true;
}

void* FSChunks::Alloc()
{
    if (freeCount == 0 && !Extend())
        return nullptr;
    uint16_t* area = Area();
    // Last freed, first served. With 12-byte elements (unit 6) a new chunk hands out position 0
    // and freeHead becomes 6; freeing that element writes 6 into its first unit and sets freeHead
    // back to 0.
    const uint16_t position = freeHead;
    freeHead = area[position];
    --freeCount;
    return area + position;
}

bool FSChunks::Holds(const void* block) const
{
    const auto* at = static_cast<const uint16_t*>(block);
    return at >= Area() && at < Area() + limit;
}

// The block must be the start of a live element of this chunk: its first two bytes are overwritten
// with the free-list link.
void FSChunks::Free(void* block)
{
    auto* at = static_cast<uint16_t*>(block);
    *at = freeHead;
    freeHead = static_cast<uint16_t>(at - Area());
    ++freeCount;
}

FSPool::~FSPool()
{
    FSChunks* chunk = head;
    while (chunk != nullptr) {
        // Read before Release, which unmaps the header that holds the link.
        FSChunks* next = chunk->next;
        // A chunk with live elements stays: its blocks may still be in use.
        if (chunk->freeCount == chunk->capacity)
            chunk->Release();
        chunk = next;
    }
}

void FSPool::MoveToHead(FSChunks* chunk)
{
    if (chunk == head)
        return;
    // A chunk that is not the head always has a predecessor, so prev needs no null check.
    chunk->prev->next = chunk->next;
    if (chunk->next != nullptr)
        chunk->next->prev = chunk->prev;
    chunk->prev = nullptr;
    chunk->next = head;
    if (head != nullptr)
        head->prev = chunk;
    head = chunk;
}

void* FSPool::Alloc()
{
    FSChunks* chunk = head;
    // A chunk with no free element still counts as able to serve while it can commit another page,
    // so chunks grow before new ones are made.
    while (chunk != nullptr && !chunk->CanServe())
        chunk = chunk->next;
    if (chunk != nullptr) {
        MoveToHead(chunk);
    } else {
        chunk = FSChunks::Create(elementSize);
        if (chunk == nullptr)
            return nullptr;
        chunk->next = head;
        if (head != nullptr)
            head->prev = chunk;
        head = chunk;
    }
    void* block = chunk->Alloc();
    if (block == nullptr)
        return nullptr;
    CountUp(live, liveMax);
    return block;
}

bool FSPool::Free(void* block)
{
    for (FSChunks* chunk = head; chunk != nullptr; chunk = chunk->next) {
        if (chunk->Holds(block)) {
            // The chunk now has a free element, so in front it is the first one the next Alloc
            // tries.
            MoveToHead(chunk);
            chunk->Free(block);
            --live;
            return true;
        }
    }
    return false;
}

uint32_t FSPool::Leaks() const
{
    uint32_t leaks = 0;
    for (const FSChunks* chunk = head; chunk != nullptr; chunk = chunk->next)
        leaks += chunk->capacity - chunk->freeCount;
    return leaks;
}

SmallInternals* SmallInternals::s_llhead = nullptr;

SmallInternals::SmallInternals(const char* poolName) : name(poolName)
{
    Locked guard(GetGlobalLock());
    next = s_llhead;
    if (next != nullptr)
        next->prev = this;
    s_llhead = this;
}

SmallInternals::~SmallInternals()
{
    Locked guard(GetGlobalLock());
    // Leaks are counted before the classes are destroyed, since that releases the wholly free
    // chunks and the records.
    uint32_t leaks = 0;
    for (const FSPool* pool : classes)
        leaks += pool != nullptr ? pool->Leaks() : 0;
    if (leaks != 0) {
        char line[160];
        std::snprintf(line, sizeof line, "MemoryLib: (INFO) : Small Pool %s, Leaks detected %d\n",
                      name != nullptr ? name : "", static_cast<int>(leaks));
        OutputDebugStringA(line);
    }
    for (FSPool*& pool : classes) {
        if (pool != nullptr) {
            // The record was built with placement new in a default-pool block, so it is destroyed
            // by hand and its memory freed separately.
            pool->~FSPool();
            MemPoolFree(MemPoolDefault(), pool);
            pool = nullptr;
        }
    }
    if (prev != nullptr)
        prev->next = next;
    else
        s_llhead = next;
    if (next != nullptr)
        next->prev = prev;
}

void* SmallInternals::Alloc(uint32_t size)
{
    Locked guard(GetGlobalLock());
    if (size > kLargestSmall)
        return MemPoolAlloc(MemPoolDefault(), size);
    // A size of 10 gives class (10 + 3) / 4 = 3, kept in slot 2 with elements of 3 * 4 = 12 bytes.
    const uint32_t index = ClassOf(size);
    FSPool*& pool = classes[index - 1];
    if (pool == nullptr) {
        void* memory = MemPoolAlloc(MemPoolDefault(), sizeof(FSPool));
        if (memory == nullptr)
            return nullptr;
        pool = new (memory) FSPool(index * 4);
    }
    return pool->Alloc();
}

// The size must fall in the same class as at allocation, because it alone selects where the block
// is looked for: 9 and 12 are interchangeable, 12 and 13 are not.
void SmallInternals::Free(void* block, uint32_t size)
{
    if (block == nullptr)
        return;
    Locked guard(GetGlobalLock());
    if (size > kLargestSmall) {
        MemPoolFree(MemPoolDefault(), block);
        return;
    }
    // A block of a class never used, or in no chunk of its class, is not ours: ignored.
    FSPool* pool = classes[ClassOf(size) - 1];
    if (pool != nullptr)
        pool->Free(block);
}

MemPoolSmall::MemPoolSmall(const char* name) : m_internals(nullptr)
{
    // If this allocation fails, m_internals stays null and Alloc returns null from then on.
    // Otherwise refCount already starts at 1 for this object.
    void* memory = MemPoolAlloc(MemPoolDefault(), sizeof(SmallInternals));
    if (memory != nullptr)
        m_internals = new (memory) SmallInternals(name);
}

MemPoolSmall::MemPoolSmall(const MemPoolSmall& other) : m_internals(other.m_internals)
{
    Locked guard(GetGlobalLock());
    if (m_internals != nullptr)
        ++m_internals->refCount;
}

MemPoolSmall::~MemPoolSmall()
{
    Locked guard(GetGlobalLock());
    // The lock covers both the decrement and the destruction, so only the last copy tears the pool
    // down.
    if (m_internals != nullptr && --m_internals->refCount == 0) {
        m_internals->~SmallInternals();
        MemPoolFree(MemPoolDefault(), m_internals);
    }
}

void* MemPoolSmall::Alloc(uint32_t size) { return m_internals != nullptr ? m_internals->Alloc(size) : nullptr; }

void MemPoolSmall::Free(void* block, uint32_t size)
{
    if (m_internals != nullptr)
        m_internals->Free(block, size);
}
