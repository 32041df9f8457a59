// The insides of the small-block pools, for the memory library and its tests. SmallInternals takes
// the library's global lock; size classes and chunks are used only under it.
#pragma once

#include <cstdint>

// One chunk: 64 KiB of reserved address space whose second page is committed first and holds this
// header, followed by the element area; the chunk grows a page at a time up to kCommitLimit
// committed bytes, so its first and last pages are never committed. Positions count 16-bit units
// from the start of the element area; a free element holds the position of the next free one in
// its first unit.
class FSChunks {
public:
    static constexpr uint32_t kReserveBytes = 0x10000;
    static constexpr uint32_t kPageBytes = 0x1000;
    static constexpr uint32_t kCommitLimit = 0xE000;
    // The header on this build (two 8-byte links and the counters); elements start 8-aligned, so an
    // element whose size is a multiple of 8 holds any type of that size.
    static constexpr uint32_t kHeaderBytes = 40;

    // A new chunk of `elementSize`-byte elements with its first page committed; null when the
    // address space or the page cannot be had.
    static FSChunks* Create(uint32_t elementSize);
    // Gives the whole 64 KiB range back; the chunk is gone.
    void Release();

    // An element, committing the next page when none is free; null when the chunk is full.
    void* Alloc();
    void Free(void* block);
    // Whether `block` lies in the element area up to the limit.
    bool Holds(const void* block) const;
    bool CanServe() const { return freeCount != 0 || committed < kCommitLimit; }
    const void* Reservation() const { return reinterpret_cast<const char*>(this) - kPageBytes; }

    // Units of the element area while `committedBytes` are committed from the header on.
    static uint32_t AreaUnits(uint32_t committedBytes) { return (committedBytes - kHeaderBytes) / 2; }

    FSChunks* prev;
    FSChunks* next;
    uint32_t unit;       // element size in 16-bit units
    uint32_t limit;      // units covered by whole elements
    uint32_t capacity;   // whole elements that fit
    uint32_t committed;  // bytes committed from the header on
    uint16_t freeHead;
    uint16_t freeCount;

private:
    FSChunks(uint32_t elementUnits);
    bool Extend();
    uint16_t* Area() { return reinterpret_cast<uint16_t*>(reinterpret_cast<char*>(this) + kHeaderBytes); }
    const uint16_t* Area() const
    {
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(this) + kHeaderBytes);
    }
    // Chains the elements from position `from` up to `to`: each holds the position after it.
    void Thread(uint32_t from, uint32_t to);
};

static_assert(sizeof(FSChunks) == FSChunks::kHeaderBytes, "the element area follows the header");

// One size class: elements of one size in a list of chunks, the chunk that served last in front.
class FSPool {
public:
    explicit FSPool(uint32_t size) : elementSize(size) {}
    // Releases every chunk whose elements are all free; chunks with live elements stay reserved.
    ~FSPool();
    FSPool(const FSPool&) = delete;
    FSPool& operator=(const FSPool&) = delete;

    void* Alloc();
    // False, changing nothing, when the block lies in no chunk of this class.
    bool Free(void* block);
    // Elements not free, counted chunk by chunk.
    uint32_t Leaks() const;

    uint32_t elementSize;
    uint32_t live = 0;
    uint32_t liveMax = 0;
    FSChunks* head = nullptr;

private:
    void MoveToHead(FSChunks* chunk);
};

// A small pool shared by the MemPoolSmall objects that copy it.
class SmallInternals {
public:
    static constexpr uint32_t kClassCount = 32;
    static constexpr uint32_t kLargestSmall = 128;

    explicit SmallInternals(const char* poolName);
    // Reports leaked elements, destroys every class and leaves the list of small pools.
    ~SmallInternals();
    SmallInternals(const SmallInternals&) = delete;
    SmallInternals& operator=(const SmallInternals&) = delete;

    void* Alloc(uint32_t size);
    void Free(void* block, uint32_t size);

    // The class (1 to 32) that serves blocks of `size` bytes, 1 to 128; a size of 0 is served as 1.
    static uint32_t ClassOf(uint32_t size) { return size == 0 ? 1 : (size + 3) / 4; }
    // The class record, null while the class has not been used.
    FSPool* Class(uint32_t index) const { return classes[index - 1]; }

    static SmallInternals* s_llhead;

    SmallInternals* prev = nullptr;
    SmallInternals* next = nullptr;
    const char* name;
    FSPool* classes[kClassCount] = {};
    uint32_t refCount = 1;
};
