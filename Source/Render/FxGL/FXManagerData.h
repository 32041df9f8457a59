// The effects manager's private data, shared by the manager's files only.
#pragma once

#include <atomic>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Render/FxGL/FXManager.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"

namespace FXPrivate {

// Children's list nodes come from one small-block pool.
inline MemPoolSmall& ChildrenPool()
{
    static MemPoolSmall pool("FXChildren");
    return pool;
}

template<class T>
struct ChildAllocator {
    using value_type = T;
    ChildAllocator() = default;
    template<class U>
    ChildAllocator(const ChildAllocator<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(ChildrenPool().Alloc(static_cast<uint32_t>(n * sizeof(T)))); }
    void deallocate(T* p, size_t n) { ChildrenPool().Free(p, static_cast<uint32_t>(n * sizeof(T))); }
    template<class U>
    bool operator==(const ChildAllocator<U>&) const
    {
        return true;
    }
    template<class U>
    bool operator!=(const ChildAllocator<U>&) const
    {
        return false;
    }
};

// The fade of an effect by the share of the view its sphere covers: none below 0.000025, rising
// to full at 0.0001.
inline float SizeFadeOfArea(float area)
{
    constexpr float kFadeStart = 2.5e-5f;
    constexpr float kFadeFull = 1e-4f;
    if (area < kFadeStart)
        return 0.0f;
    if (area < kFadeFull)
        return (area - kFadeStart) / (kFadeFull - kFadeStart);
    return 1.0f;
}

}  // namespace FXPrivate

using FXChildList = std::list<FXManager::Handle, FXPrivate::ChildAllocator<FXManager::Handle>>;


struct FXMemory::Header {
    uint16_t tag;
    uint16_t serial;
    uint32_t index;
    uint32_t spare;
    float sortKey;
    Header* nextFree;
    FXChildList children;
};

static_assert(sizeof(FXMemory::Header) <= FXMemory::kHeaderSize, "the block header takes its first 48 bytes");
static_assert(FXMemory::kHeaderSize + FXMemory::kObjectRoom <= FXMemory::kBlockSize, "the object room lies inside the block");


struct FXManager::Data {
    struct UpdateRecord {
        Handle handle;
        Dynamics* dynamics;
        float time;
    };

    stdext::MSVC2012::hash_map<std::string, std::shared_ptr<Type>> types;
    std::map<int, std::unique_ptr<Dynamics>> dynamics;
    float largestStep = 1.0f;
    float alternateFOV = 70.0f;
    std::vector<FXCache> table;
    unsigned live = 0;
    // The most objects alive at once (statistics).
    unsigned highestLive = 0;
    std::vector<UpdateRecord> updateList;
    // Of the last step: the effects it collected for updating and the handles on the destroy list.
    unsigned stepUpdated = 0;
    unsigned stepDestroyed = 0;
    std::vector<Handle> deadList;
    std::vector<FXRender> renderList;
    FXMemory memory;
    float fadePointDistance = std::numeric_limits<float>::max();
    float maxPointDistance = std::numeric_limits<float>::max();
    int maxLightPriority = -1;
    bool farMode = false;
    // Set by the worker, read by the game thread while the worker runs.
    std::atomic<bool> busy{false};
    std::vector<FXRender> sortScratch;
    // Objects made so far per type name (inspection only).
    std::map<std::string, unsigned> created;
};

