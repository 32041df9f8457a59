#include "Source/Collision/BVH/Proxy.h"

#include "Source/Collision/Intersect/Intersect.h"

namespace Collision {

Proxy::Proxy(const AABB& box_, void* userData_)
    : userData(userData_), typeBits(0xFFFFFFFFu), collideWith(0xFFFFFFFFu), group(0)
{
    box = box_;
}

Proxy::~Proxy() = default;

void Proxy::Update(const AABB& newBox)
{
    box = newBox;
}

bool Intersect(const Proxy* a, const Proxy* b)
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

bool Intersect(const Proxy* p, const Segment& seg, unsigned mask)
{
    return (mask & p->typeBits) != 0 && Intersect(p->box, seg);
}

bool Intersect(const Proxy* p, const Sphere& sphere, unsigned mask)
{
    return (mask & p->typeBits) != 0 && Intersect(p->box, sphere);
}

}  // namespace Collision
