// What both editions' decals share: the one object pool every manager takes its decal objects
// from, and the triangle count of a decal.
#include "Source/Engine/Decal/DecalManager.h"

#include <new>

#include <boost/pool/pool.hpp>

namespace {

// Chunks the size of a decal object, 32 at first; freed chunks are handed out again before the
// pool grows, and none goes back to the heap.
boost::pool<boost::default_user_allocator_new_delete>& DecalPool()
{
    static boost::pool<boost::default_user_allocator_new_delete> pool(sizeof(DecalManager::Object), 32);
    return pool;
}

}  // namespace

DecalManager::Object* DecalManager::DecalNew()
{
    void* block = DecalPool().malloc();
    if (block == nullptr)
        throw std::bad_alloc();
    return new (block) Object(this);
}

void DecalManager::DecalDestroy(Object* object)
{
    if (object == nullptr)
        return;
    object->freeVertices();
    object->~Object();
    DecalPool().free(object);
}

int DecalManager::Object::GetNumTriangles() const { return static_cast<int>(m_faces.size()); }
