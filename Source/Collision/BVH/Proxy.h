// The base of a broad-phase entry: one collidable object's box with its kind, the kinds it
// collides with and its group.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"

#include <cstdint>

namespace Collision {

class Proxy {
public:
    // Type and collide-with bits start with all 32 bits set, the group at 0 (no group).
    Proxy(const AABB& box, void* userData);
    virtual ~Proxy() = 0;
    // Stores the new box.
    virtual void Update(const AABB& box);
    // Asks the caches for what an update of this proxy will touch (a broad phase's own copy of
    // it). A hint only: changes nothing.
    virtual void Warm() const {}

    // The kinds this proxy is, the kinds it collides with, and its group: proxies of the same
    // non-zero group never pair. Set through these so that a broad phase keeping its own copy
    // of them hears of the change.
    uint32_t TypeBits() const { return m_typeBits; }
    uint32_t CollideWith() const { return m_collideWith; }
    int32_t Group() const { return m_group; }
    virtual void SetTypeBits(uint32_t bits) { m_typeBits = bits; }
    virtual void SetCollideWith(uint32_t bits) { m_collideWith = bits; }
    virtual void SetGroup(int32_t group) { m_group = group; }

    void* const userData;  // the object; returned in pairs and query results
    AABB box;              // read only: Update changes it

    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

private:
    uint32_t m_typeBits;
    uint32_t m_collideWith;
    int32_t m_group;
};

// Whether two proxies may pair: not in the same non-zero group, one's collide-with bits meet
// the other's type bits, and the boxes overlap (touching counts).
inline bool Intersect(const Proxy* a, const Proxy* b)
{
    if (a->Group() != 0 && a->Group() == b->Group()) {
        return false;
    }
    if ((a->CollideWith() & b->TypeBits()) == 0 && (b->CollideWith() & a->TypeBits()) == 0) {
        return false;
    }
    const AABB& p = a->box;
    const AABB& q = b->box;
    if (p.Min.x > q.Max.x || q.Min.x > p.Max.x) return false;
    if (p.Min.y > q.Max.y || q.Min.y > p.Max.y) return false;
    if (p.Min.z > q.Max.z || q.Min.z > p.Max.z) return false;
    return true;
}
// (mask & type bits) != 0 and the proxy's box meets the shape.
bool Intersect(const Proxy* p, const Segment& seg, unsigned mask);
bool Intersect(const Proxy* p, const Sphere& sphere, unsigned mask);

}  // namespace Collision
