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

    void* userData;      // the object; returned in pairs and query results
    AABB box;
    uint32_t typeBits;   // the kinds this proxy is
    uint32_t collideWith;  // the kinds it collides with
    int32_t group;       // proxies of the same non-zero group never pair

    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
};

// Whether two proxies may pair: not in the same non-zero group, one's collide-with bits meet
// the other's type bits, and the boxes overlap (touching counts). Inline: the sweep calls it
// for every candidate.
inline bool Intersect(const Proxy* a, const Proxy* b)
{
    if (a->group != 0 && a->group == b->group) {
        return false;
    }
    if ((a->collideWith & b->typeBits) == 0 && (b->collideWith & a->typeBits) == 0) {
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
