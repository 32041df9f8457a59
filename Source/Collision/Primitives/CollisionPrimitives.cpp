#include "Source/Collision/Primitives/CollisionPrimitives.h"

#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace Collision {

const AABB AABB::EMPTY(vector3(FLT_MAX, FLT_MAX, FLT_MAX), vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));

void AABB::Add(const AABB& o)
{
    Min.minimum(o.Min);
    Max.maximum(o.Max);
}

void OBB::Set(const vector3& min, const vector3& max)
{
    Center = (min + max) * 0.5f;
    Axes = matrix3::ident;
    Extents = vector3(std::fabs(max.x - min.x) * 0.5f, std::fabs(max.y - min.y) * 0.5f,
                      std::fabs(max.z - min.z) * 0.5f);
}

void OBB::ComputeVertices(vector3* out) const
{
    const vector3 a0 = Axis(0) * Extents.x;
    const vector3 a1 = Axis(1) * Extents.y;
    const vector3 a2 = Axis(2) * Extents.z;
    out[0] = Center - a0 - a1 - a2;
    out[1] = Center + a0 - a1 - a2;
    out[2] = Center + a0 + a1 - a2;
    out[3] = Center - a0 + a1 - a2;
    out[4] = Center - a0 - a1 + a2;
    out[5] = Center + a0 - a1 + a2;
    out[6] = Center + a0 + a1 + a2;
    out[7] = Center - a0 + a1 + a2;
}

void OBB::ComputeAABB(AABB& out) const
{
    // Every object's box, every tick: the corners' minimum and maximum taken here in place.
#if defined(__SSE2__)
    // The three axes at once, each lane the same single-precision operation as ComputeVertices
    // (center, then the first axis, the second, the third), with the partial sums both corners of
    // a pair share computed once. min(c, m) is c < m ? c : m and max(c, m) is c > m ? c : m, lane
    // by lane, so folding the corners in ComputeVertices' order keeps exactly what the comparisons
    // below keep.
    const auto load = [](const vector3& v) { return _mm_set_ps(0.0f, v.z, v.y, v.x); };
    const __m128 c = load(Center);
    const __m128 a0 = _mm_mul_ps(load(Axis(0)), _mm_set1_ps(Extents.x));
    const __m128 a1 = _mm_mul_ps(load(Axis(1)), _mm_set1_ps(Extents.y));
    const __m128 a2 = _mm_mul_ps(load(Axis(2)), _mm_set1_ps(Extents.z));
    const __m128 m0 = _mm_sub_ps(c, a0);
    const __m128 p0 = _mm_add_ps(c, a0);
    const __m128 mm = _mm_sub_ps(m0, a1);
    const __m128 pm = _mm_sub_ps(p0, a1);
    const __m128 pp = _mm_add_ps(p0, a1);
    const __m128 mp = _mm_add_ps(m0, a1);
    const __m128 corners[8] = {_mm_sub_ps(mm, a2), _mm_sub_ps(pm, a2), _mm_sub_ps(pp, a2), _mm_sub_ps(mp, a2),
                               _mm_add_ps(mm, a2), _mm_add_ps(pm, a2), _mm_add_ps(pp, a2), _mm_add_ps(mp, a2)};
    __m128 lo = corners[0];
    __m128 hi = lo;
    for (int i = 1; i < 8; ++i) {
        lo = _mm_min_ps(corners[i], lo);
        hi = _mm_max_ps(corners[i], hi);
    }
    alignas(16) float minimum[4];
    alignas(16) float maximum[4];
    _mm_store_ps(minimum, lo);
    _mm_store_ps(maximum, hi);
    out.Min = vector3(minimum[0], minimum[1], minimum[2]);
    out.Max = vector3(maximum[0], maximum[1], maximum[2]);
#else
    vector3 corners[8];
    ComputeVertices(corners);
    out.Min = corners[0];
    out.Max = corners[0];
    for (int i = 1; i < 8; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float c = corners[i][axis];
            if (c < out.Min[axis])
                out.Min[axis] = c;
            if (c > out.Max[axis])
                out.Max[axis] = c;
        }
    }
#endif
}

void Sphere::ComputeAABB(AABB& out) const
{
    out.Min = vector3(Center.x - Radius, Center.y - Radius, Center.z - Radius);
    out.Max = vector3(Center.x + Radius, Center.y + Radius, Center.z + Radius);
}

void Capsule::ComputeAABB(AABB& out) const
{
    const vector3 a = Seg.Origin;
    const vector3 b = Seg.End();
    for (int i = 0; i < 3; ++i) {
        const float lo = a[i] < b[i] ? a[i] : b[i];
        const float hi = a[i] < b[i] ? b[i] : a[i];
        out.Min[i] = lo - Radius;
        out.Max[i] = hi + Radius;
    }
}

}  // namespace Collision

