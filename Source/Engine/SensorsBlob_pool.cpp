// Where blobs live and what a new one holds: rebuilt every frame, blobs come from blocks of 1000
// taken from the default memory pool instead of the general heap, and a deleted blob's slot is
// reused first. A blob starts as one object at its position and takes in others' objects.
#include "Source/Engine/SensorsBlob.h"

#include "Source/Engine/Ent.h"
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

SensorsBlob::SensorsBlob(Ent* object, float r, const vector3& origin)
    : position(object->getPosition()), radius(r), distance((object->getPosition() - origin).length())
{
    objects.push_back_no_find(object);
}

void SensorsBlob::combine(const SensorsBlob* other)
{
    for (Ent* ent : other->objects)
        objects.push_back(ent);
}
