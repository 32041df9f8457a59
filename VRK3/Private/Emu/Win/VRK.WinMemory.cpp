// VirtualAlloc and VirtualFree: reservations over anonymous mappings, committed page by page.
#include "VRK3/Private/Emu/Win/VRK.WinMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace {

constexpr size_t kPageSize = 4096;

struct VAMappedRegion {
    char* base = nullptr;
    size_t length = 0;
    DWORD protection = 0;
    uint8_t* bitmap = nullptr;  // one bit per page, least significant first; 1 = committed

    size_t Pages() const { return length / kPageSize; }
    char* End() const { return base + length; }
    bool IsPageCommitted(size_t page) const { return (bitmap[page / 8] >> (page % 8)) & 1; }

    void SetPagesCommitted(size_t first, size_t count, bool committed)
    {
        size_t page = first;
        const size_t end = first + count;
        // Ragged start, whole bytes, ragged end.
        for (; page < end && page % 8 != 0; ++page)
            SetPage(page, committed);
        for (; page + 8 <= end; page += 8)
            bitmap[page / 8] = committed ? 0xFF : 0x00;
        for (; page < end; ++page)
            SetPage(page, committed);
    }

private:
    void SetPage(size_t page, bool committed)
    {
        const uint8_t bit = uint8_t(1u << (page % 8));
        bitmap[page / 8] = committed ? uint8_t(bitmap[page / 8] | bit) : uint8_t(bitmap[page / 8] & ~bit);
    }
};

typedef std::map<const char*, VAMappedRegion*> RegionMap;

RegionMap& GetVARegionMap()
{
    static RegionMap* spVARegionMap = new RegionMap;  // never destroyed
    return *spVARegionMap;
}

std::recursive_mutex& GetVACriticalSection()
{
    static std::recursive_mutex* sVAMutex = new std::recursive_mutex;
    return *sVAMutex;
}

// The map exists before any other code runs.
const RegionMap* const sConstructMapEarly = &GetVARegionMap();

typedef std::lock_guard<std::recursive_mutex> VAlocket;

int AccessOf(DWORD type, DWORD protection)
{
    if ((type & MEM_COMMIT) == 0)
        return PROT_NONE;
    switch (protection) {
    case PAGE_READONLY: return PROT_READ;
    case PAGE_READWRITE: return PROT_READ | PROT_WRITE;
    case PAGE_EXECUTE: return PROT_EXEC;
    case PAGE_EXECUTE_READ: return PROT_READ | PROT_EXEC;
    case PAGE_EXECUTE_READWRITE: return PROT_READ | PROT_WRITE | PROT_EXEC;
    default: return PROT_NONE;
    }
}

void* Map(void* at, size_t length, int access, bool fixed)
{
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | (fixed ? MAP_FIXED : 0);
    if (access == PROT_NONE)
        flags |= MAP_NORESERVE;  // reserved pages take no memory
    return mmap(at, length, access, flags, -1, 0);
}

VAMappedRegion* VAMappedRegionFromAddress(const char* address)
{
    RegionMap& map = GetVARegionMap();
    auto exact = map.find(address);
    if (exact != map.end())
        return exact->second;
    auto above = map.upper_bound(address);
    if (above == map.begin())
        return nullptr;
    VAMappedRegion* below = std::prev(above)->second;
    return address < below->End() ? below : nullptr;
}

// `value` rounded up to whole pages; false when that overflows.
bool RoundUpToPages(size_t value, size_t* rounded)
{
    if (value > SIZE_MAX - (kPageSize - 1))
        return false;
    *rounded = (value + kPageSize - 1) & ~(kPageSize - 1);
    return true;
}

BOOL Fail()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

}  // namespace

LPVOID VirtualAllocEx(HANDLE, LPVOID address, SIZE_T size, DWORD type, DWORD protection)
{
    VAlocket lock(GetVACriticalSection());
    const int access = AccessOf(type, protection);
    char* start = nullptr;
    if (address != nullptr) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(address);
        start = reinterpret_cast<char*>(at & ~uintptr_t(kPageSize - 1));
        const size_t offset = size_t(at - reinterpret_cast<uintptr_t>(start));
        if (size > SIZE_MAX - offset) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        size += offset;
    }
    size_t length = 0;
    if (!RoundUpToPages(size, &length)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }

    VAMappedRegion* region = start != nullptr ? VAMappedRegionFromAddress(start) : nullptr;
    if (region == nullptr) {
        void* mapped = length != 0 ? Map(start, length, access, false) : MAP_FAILED;
        if (mapped == MAP_FAILED)
            return nullptr;
        auto* record = new VAMappedRegion;
        record->base = static_cast<char*>(mapped);
        record->length = length;
        record->protection = protection;
        const size_t bytes = (record->Pages() + 7) / 8;
        record->bitmap = new uint8_t[bytes];
        std::memset(record->bitmap, 0, bytes);
        if (type & MEM_COMMIT)
            record->SetPagesCommitted(0, record->Pages(), true);
        GetVARegionMap()[record->base] = record;
        return mapped;
    }

    // A commit inside an existing reservation.
    if ((type & MEM_RESERVE) != 0 || length > size_t(region->End() - start)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const size_t pages = length / kPageSize;
    if (pages == 0)
        return nullptr;
    const size_t first = size_t(start - region->base) / kPageSize;
    bool failed = false;
    for (size_t page = first; page < first + pages;) {
        const bool committed = region->IsPageCommitted(page);
        size_t runEnd = page + 1;
        while (runEnd < first + pages && region->IsPageCommitted(runEnd) == committed)
            ++runEnd;
        // Committed pages keep their contents and access; reserved runs get fresh memory.
        if (!committed) {
            char* at = region->base + page * kPageSize;
            if (Map(at, (runEnd - page) * kPageSize, access, true) != MAP_FAILED)
                region->SetPagesCommitted(page, runEnd - page, true);
            else
                failed = true;
        }
        page = runEnd;
    }
    return failed ? nullptr : start;
}

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection)
{
    VAlocket lock(GetVACriticalSection());
    return VirtualAllocEx(nullptr, address, size, type, protection);
}

BOOL VirtualFreeEx(HANDLE, LPVOID address, SIZE_T size, DWORD type)
{
    VAlocket lock(GetVACriticalSection());
    RegionMap& map = GetVARegionMap();
    char* const at = static_cast<char*>(address);
    auto exact = map.find(at);

    if (type == MEM_DECOMMIT) {
        char* rangeStart = nullptr;
        size_t rangeLength = 0;
        VAMappedRegion* region = nullptr;
        if (exact != map.end()) {
            region = exact->second;
            rangeStart = at;
            if (size == 0)
                rangeLength = region->length;
            else if (!RoundUpToPages(size, &rangeLength))
                return Fail();
        } else {
            const uintptr_t from = reinterpret_cast<uintptr_t>(at) & ~uintptr_t(kPageSize - 1);
            rangeStart = reinterpret_cast<char*>(from);
            const uintptr_t last = reinterpret_cast<uintptr_t>(at) + size;
            if (last < reinterpret_cast<uintptr_t>(at) || last > UINTPTR_MAX - (kPageSize - 1))
                return Fail();
            rangeLength = size_t((last + kPageSize - 1 - from) & ~uintptr_t(kPageSize - 1));
            region = VAMappedRegionFromAddress(rangeStart);
        }
        if (region == nullptr || rangeStart < region->base || rangeLength > size_t(region->End() - rangeStart))
            return Fail();
        // The contents are discarded: recommitted pages read back as zero.
        if (rangeLength == 0 || Map(rangeStart, rangeLength, PROT_NONE, true) == MAP_FAILED)
            return Fail();
        region->SetPagesCommitted(size_t(rangeStart - region->base) / kPageSize, rangeLength / kPageSize, false);
        return TRUE;
    }

    if (type == MEM_RELEASE && at != nullptr && size == 0 && exact != map.end()) {
        VAMappedRegion* region = exact->second;
        if (munmap(region->base, region->length) != 0)
            return Fail();
        map.erase(exact);
        delete[] region->bitmap;
        delete region;
        return TRUE;
    }
    return Fail();
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD type)
{
    VAlocket lock(GetVACriticalSection());
    return VirtualFreeEx(nullptr, address, size, type);
}

std::string VRK::Internal::VACommitMap(const void* base)
{
    VAlocket lock(GetVACriticalSection());
    RegionMap& map = GetVARegionMap();
    auto found = map.find(static_cast<const char*>(base));
    if (found == map.end())
        return "";
    std::string states;
    for (size_t page = 0; page < found->second->Pages(); ++page)
        states += found->second->IsPageCommitted(page) ? '1' : '0';
    return states;
}
