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

bool Intersect(const Proxy* p, const Segment& seg, unsigned mask)
{
    return (mask & p->typeBits) != 0 && Intersect(p->box, seg);
}

bool Intersect(const Proxy* p, const Sphere& sphere, unsigned mask)
{
    return (mask & p->typeBits) != 0 && Intersect(p->box, sphere);
}

}  // namespace Collision
