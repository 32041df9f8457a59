// Where blobs live: rebuilt every frame, they come from blocks of 1000 taken from the default
// memory pool instead of the general heap, and a deleted blob's slot is reused first.
#include "Source/Engine/SensorsBlob.h"

#include "Source/Engine/SimVis/FixedSlotPool.h"

namespace {

// Made on first use, so the memory pool is up before the first block.
FixedSlotPool<SensorsBlob, 1000u>& Pool()
{
    static FixedSlotPool<SensorsBlob, 1000u> pool;
    return pool;
}

}  // namespace

void* SensorsBlob::operator new(size_t) noexcept { return Pool().Allocate(); }

void SensorsBlob::operator delete(void* slot) { Pool().Deallocate(slot); }
