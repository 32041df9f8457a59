/*
 * Routes an id to the one loaded table whose range holds it, and guards the list that makes this
 * possible. InternalResLoad admits a table only after comparing it with each loaded one, and
 * GetString relies on that by stopping at the first range that fits. The two pool functions carry
 * the allocations of the tables' strings and arrays for LocalizerAllocator.
 */
#include "src/Shared/Cross/Localizer/LocalizerImp.h"

#include <cstdint>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"

LocalizerImp* LocalizerImp::s_instance = nullptr;
int LocalizerImp::s_instanceCount = 0;

_HMEMPOOL* LocalizerImp::Allocator()
{
    static MemoryPoolObj s_pool("Localizer", 0);
    return s_pool.Handle();
}

void* LocalizerPoolAlloc(size_t bytes)
{
    // The pool takes a 32-bit size, so a larger request must fail here: 4294967312 bytes would be
    // cut to 16 by the cast.
    if (bytes > UINT32_MAX)
        throw std::bad_alloc();
    void* block = MemPoolAlloc(LocalizerImp::Allocator(), static_cast<uint32_t>(bytes));
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void LocalizerPoolFree(void* block)
{
    if (block != nullptr)
        MemPoolFree(LocalizerImp::Allocator(), block);
}

bool LocalizerImp::GetString(wchar_t* out, uint32_t size, int id) const
{
    for (const ResEntry& entry : m_entries) {
        const Resource& resource = *entry.resource;
        // An id in a gap of this range ends the search with the table's own false; ranges are
        // disjoint, so no later table could hold it.
        if (id >= resource.RangeMin() && id <= resource.RangeMax())
            return resource.GetString(out, size, id);
    }
    dbTracefAux("LOCALIZER -- Requested string range doesn't exists '%d'", id);
    return false;
}

bool LocalizerImp::InternalResLoad(const char* path, Resource* (*load)(const char*))
{
    if (path == nullptr || path[0] == '\0')
        return false;
    std::shared_ptr<Resource> resource(load(path));
    if (!resource)
        return false;
    const int newMin = resource->RangeMin();
    const int newMax = resource->RangeMax();
    for (const ResEntry& entry : m_entries) {
        const Resource& loaded = *entry.resource;
        if (_stricmp(loaded.GetName(), resource->GetName()) == 0) {
            dbTracefAux("LOCALIZER -- Failed to load file %s due to colliding name", resource->GetName());
            return false;
        }
        const int min = loaded.RangeMin();
        const int max = loaded.RangeMax();
        // The last two tests catch a new range that encloses a loaded one: with 100 to 200 loaded,
        // 50 to 300 has neither end inside, yet 50 <= 100 <= 300.
        const bool overlap = (min <= newMin && newMin <= max) || (min <= newMax && newMax <= max) ||
                             (newMin <= min && min <= newMax) || (newMin <= max && max <= newMax);
        if (overlap) {
            dbTracefAux("LOCALIZER -- Failed to load file %s due to overlapping range with %s", resource->GetName(),
                        loaded.GetName());
            return false;
        }
    }
    m_entries.push_back(ResEntry{resource});
    return true;
}

bool LocalizerImp::ResUnload(const char* name)
{
    if (name == nullptr)
        return false;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (_stricmp(it->resource->GetName(), name) == 0) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}
