#include "Source/Engine/EngineTrailFrame.h"

#include "Source/Engine/FixedSizeObjAllocator.h"

namespace {

FixedSizeObjAllocator<EngineTrailFrameBlock, 512u>& BlockPool()
{
    // Never destroyed before the last trail: trails live in singletons torn down at exit.
    static auto* pool = new FixedSizeObjAllocator<EngineTrailFrameBlock, 512u>("EngineTrailFrameBlock");
    return *pool;
}

}  // namespace

void* EngineTrailFrameBlock::operator new(size_t) noexcept { return BlockPool().allocate(); }

void EngineTrailFrameBlock::operator delete(void* slot)
{
    if (slot != nullptr)
        BlockPool().release(slot);
}

unsigned int EngineTrailFrameBlock::poolInUse() { return BlockPool().inUse(); }

unsigned int EngineTrailFrameBlock::poolSlots() { return BlockPool().blockCount() * 512u; }
