/*
 * Stores a broad-phase entry's box and filter bits, and tests it against query shapes.
 */
#include "Source/Collision/BVH/Proxy.h"

#include "Source/Collision/Intersect/Intersect.h"

namespace Collision {

Proxy::Proxy(const AABB& box_, void* userData_)
    : userData(userData_), box(box_), m_typeBits(0xFFFFFFFFu), m_collideWith(0xFFFFFFFFu), m_group(0)
{
}

// Pure virtual, but derived destructors still call this body.
Proxy::~Proxy() = default;

void Proxy::Update(const AABB& newBox)
{
    box = newBox;
}

bool Intersect(const Proxy* p, const Segment& seg, unsigned mask)
{
    // The mask is tested first, sparing the box test; a zero mask matches nothing.
    return (mask & p->TypeBits()) != 0 && Intersect(p->box, seg);
}

bool Intersect(const Proxy* p, const Sphere& sphere, unsigned mask)
{
    return (mask & p->TypeBits()) != 0 && Intersect(p->box, sphere);
}

}  // namespace Collision
