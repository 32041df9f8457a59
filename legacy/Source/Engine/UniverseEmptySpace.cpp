// The legacy universe's search for free space: where a sphere dropped into the world (a squadron
// coming out of hyperspace, a formation placed in its slot) touches nothing.
#include <algorithm>
#include <vector>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The objects of the span whose bounding spheres meet the sphere, by id: the span lists them in
// the order their proxies were made, which a loaded game does not repeat.
std::vector<const Ent*> Touching(Collision::Internal::Span& span, const Collision::Sphere& sphere)
{
    std::vector<void*> candidates;
    span.Query(sphere, 15, candidates);
    std::vector<const Ent*> found;
    for (void* user : candidates) {
        const Ent* ent = static_cast<const Ent*>(user);
        if (ent == nullptr)
            continue;
        const Collision::Sphere& other = ent->getBoundingSphere();
        const float reach = other.Radius + sphere.Radius;
        if ((other.Center - sphere.Center).lengthSquared() < reach * reach)
            found.push_back(ent);
    }
    std::sort(found.begin(), found.end(),
              [](const Ent* l, const Ent* r) { return l->getEntID().getID() < r->getEntID().getID(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace

bool Universe::FindEmptySpace(const Collision::Sphere& sphere, vector3& position) const
{
    const vector3 centre = sphere.Center;
    position = centre;
    if (m_collisionSpan == nullptr)
        return true;
    // What is in the way grows a box round the centre; the next place tried lies just beyond the
    // box's nearest face, so the search ends once the box clears the sphere on some side.
    const float clearance = sphere.Radius * 1.001f + 1.0f;
    vector3 low = centre;
    vector3 high = centre;
    for (int32_t round = 0; round < kFindEmptySpaceTries; ++round) {
        const std::vector<const Ent*> inTheWay = Touching(*m_collisionSpan, Collision::Sphere(position, sphere.Radius));
        if (inTheWay.empty())
            return true;
        for (const Ent* ent : inTheWay) {
            const Collision::Sphere& other = ent->getBoundingSphere();
            const vector3 reach(other.Radius, other.Radius, other.Radius);
            low = vector3(std::min(low.x, other.Center.x - reach.x), std::min(low.y, other.Center.y - reach.y),
                          std::min(low.z, other.Center.z - reach.z));
            high = vector3(std::max(high.x, other.Center.x + reach.x), std::max(high.y, other.Center.y + reach.y),
                           std::max(high.z, other.Center.z + reach.z));
        }
        // The six faces in a fixed order; the first of equal gaps wins.
        const float gaps[6] = {centre.x - low.x, high.x - centre.x, centre.y - low.y,
                               high.y - centre.y, centre.z - low.z, high.z - centre.z};
        int32_t nearest = 0;
        for (int32_t face = 1; face < 6; ++face) {
            if (gaps[face] < gaps[nearest])
                nearest = face;
        }
        position = centre;
        switch (nearest) {
        case 0: position.x = low.x - clearance; break;
        case 1: position.x = high.x + clearance; break;
        case 2: position.y = low.y - clearance; break;
        case 3: position.y = high.y + clearance; break;
        case 4: position.z = low.z - clearance; break;
        default: position.z = high.z + clearance; break;
        }
    }
    dbTracefAux("FindEmptySpace: no free place for radius %f near (%f, %f, %f) after %d rounds", sphere.Radius, centre.x,
                centre.y, centre.z, kFindEmptySpaceTries);
    return false;
}
