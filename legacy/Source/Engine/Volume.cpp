// The legacy volumes answer for every kind by the type they hold; their chunks and making are both
// editions' (Volume_save.cpp).
#include "Source/Engine/Volume.h"

#include <cmath>

#include "Source/Collision/Intersect/Intersect.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The kind the volume type names, when the object is of that kind.
const Sphere* AsSphere(const Volume& v) { return v.m_volumeType == QV2_VT_Sphere ? dynamic_cast<const Sphere*>(&v) : nullptr; }
const AxisAlignBox* AsBox(const Volume& v)
{
    return v.m_volumeType == QV2_VT_AxisAlignBox ? dynamic_cast<const AxisAlignBox*>(&v) : nullptr;
}
const QV2_Point* AsPoint(const Volume& v) { return v.m_volumeType == QV2_VT_Point ? dynamic_cast<const QV2_Point*>(&v) : nullptr; }

}  // namespace

bool Volume::Inside(const vector3& p) const
{
    if (const Sphere* sphere = AsSphere(*this))
        return (p - m_position).lengthSquared() <= sphere->m_radius * sphere->m_radius;
    if (const AxisAlignBox* b = AsBox(*this))
        return b->m_x0 < p.x && p.x < b->m_x1 && b->m_y0 < p.y && p.y < b->m_y1 && b->m_z0 < p.z && p.z < b->m_z1;
    if (AsPoint(*this) != nullptr)
        return std::fabs(p.x - m_position.x) <= 0.001f && std::fabs(p.y - m_position.y) <= 0.001f &&
               std::fabs(p.z - m_position.z) <= 0.001f;
    // The legacy game stopped here; a volume of no known type now contains nothing.
    dbFatalfAux("Inside: Unkown VolumeType");
    return false;
}

bool Volume::Intersect(const vector3& a, const vector3& b, int& hitCount, vector3* hitPoint) const
{
    hitCount = 0;
    const Sphere* sphere = AsSphere(*this);
    const AxisAlignBox* box = AsBox(*this);
    if (sphere == nullptr && box == nullptr && AsPoint(*this) == nullptr) {
        // As Inside: reported, and met by nothing.
        dbFatalfAux("Intersect: Unkown VolumeType");
        return false;
    }
    if (Inside(a)) {
        hitCount = 1;
        if (hitPoint != nullptr)
            *hitPoint = a;
        return true;
    }
    vector3 points[2];
    bool hit = false;
    if (sphere != nullptr) {
        hit = Collision::FindIntersection(Collision::Segment(a, b - a), Collision::Sphere(m_position, sphere->m_radius),
                                          hitCount, points);
    } else if (box != nullptr) {
        const Collision::OBB obb(vector3(box->m_x0, box->m_y0, box->m_z0), vector3(box->m_x1, box->m_y1, box->m_z1));
        hit = Collision::FindIntersection(Collision::Segment(a, b - a), obb, hitCount, points);
    }
    if (hit && hitPoint != nullptr && hitCount > 0)
        *hitPoint = points[0];
    return hit;
}
