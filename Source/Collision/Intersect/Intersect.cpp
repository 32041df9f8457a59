/*
 * Decides whether pairs of collision shapes meet and, for segments, also where. The box tests
 * against segments and other boxes look for a separating axis and return false at the first one
 * found. The triangle and capsule tests compare a squared distance from DistanceSqr with a squared
 * radius, which saves a square root. The crossing queries on an oriented box share ClipToBox,
 * which cuts the segment's range [0, 1] to the part inside the box. A parameter t is a fraction of
 * the whole segment, since Direction carries the length. No state is kept between calls.
 */
#include "Source/Collision/Intersect/Intersect.h"

#include "Source/Collision/Distance/Distance.h"

#include <cmath>

namespace Collision {

namespace {

// Gap between [lo, hi] and the sphere's own interval [c - r, c + r] on one axis.
float IntervalGap(float lo, float hi, float c, float r)
{
    const float top = c + r;
    if (lo > top) {
        return lo - top;
    }
    const float bottom = c - r;
    if (bottom > hi) {
        return bottom - hi;
    }
    return 0.0f;
}

// One bit per face the point lies beyond, 0 when it is inside. The comparisons are strict, so a
// point exactly on a face counts as inside.
unsigned Outcode(const vector3& p, const AABB& box)
{
    unsigned code = 0;
    if (p.x < box.Min.x) code |= 1;
    if (p.x > box.Max.x) code |= 2;
    if (p.y < box.Min.y) code |= 4;
    if (p.y > box.Max.y) code |= 8;
    if (p.z < box.Min.z) code |= 16;
    if (p.z > box.Max.z) code |= 32;
    return code;
}

// One slab face of the parameter clipping; false when the segment misses the slab.
bool Clip(float q, float n, float& t0, float& t1)
{
    // The face keeps the part of the segment where q * t >= n. With q > 0 the segment is entering,
    // so the face can only raise t0; if even t1 fails the condition, nothing is left.
    if (q > 0.0f) {
        if (n > q * t1) {
            return false;
        }
        if (n > q * t0) {
            t0 = n / q;
        }
        return true;
    }
    // With q < 0 the segment is leaving, and dividing by q turns the inequality round, so the face
    // can only lower t1.
    if (q < 0.0f) {
        if (n > q * t0) {
            return false;
        }
        if (n > q * t1) {
            t1 = n / q;
        }
        return true;
    }
    // The segment runs parallel to the face: it is inside the slab for its whole length or not at
    // all, and there is nothing to divide by.
    return !(n > 0.0f);
}

// Clips [t0, t1] = [0, 1] against the box's six faces in the box's frame. Stops at the first
// failing face, leaving t0 and t1 as they were then.
bool ClipToBox(const Segment& seg, const OBB& box, float& t0, float& t1)
{
    // Projecting on the box's axes turns the oriented box into one centred on zero that reaches
    // from -e to e on each axis. This relies on the axes being of unit length.
    const vector3 rel = seg.Origin - box.Center;
    vector3 o, d;
    for (int i = 0; i < 3; ++i) {
        const vector3 axis = box.Axis(i);
        o[i] = dot(rel, axis);
        d[i] = dot(seg.Direction, axis);
    }
    t0 = 0.0f;
    t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float e = box.Extents[i];
        // The two calls stand for o + t * d >= -e and o + t * d <= e. With o = -3, d = 8 and e = 1
        // the first raises t0 to 2 / 8 = 0.25 and the second lowers t1 to -4 / -8 = 0.5, which are
        // the points -1 and 1 on that axis.
        if (!Clip(d[i], -o[i] - e, t0, t1) || !Clip(-d[i], o[i] - e, t0, t1)) {
            return false;
        }
    }
    // The box is hollow: only a segment that crosses a face intersects it.
    return t0 != 0.0f || t1 != 1.0f;
}

}  // namespace

bool Intersect(const AABB& box, const Sphere& sphere)
{
    const float r = sphere.Radius;
    const vector3& c = sphere.Center;
    const float gx = IntervalGap(box.Min.x, box.Max.x, c.x, r);
    if (gx > r) return false;
    const float gz = IntervalGap(box.Min.z, box.Max.z, c.z, r);
    if (gz > r) return false;
    const float gy = IntervalGap(box.Min.y, box.Max.y, c.y, r);
    if (gy > r) return false;
    return gx * gx + gy * gy + gz * gz <= r * r;
}

bool Intersect(const AABB& box, const Segment& seg)
{
    const vector3 p0 = seg.Origin;
    const vector3 p1 = seg.Origin + seg.Direction;
    const unsigned code0 = Outcode(p0, box);
    const unsigned code1 = Outcode(p1, box);
    // A shared bit means both ends lie beyond the same face. This also settles the three face axes
    // of the separating axis test, so only the cross products are left for below.
    if ((code0 & code1) != 0) {
        return false;
    }
    // One end inside is enough: the box is solid here, unlike in ClipToBox.
    if (code0 == 0 || code1 == 0) {
        return true;
    }
    const vector3 h = seg.Direction * 0.5f;
    const vector3 m = seg.Origin + h;
    const vector3 c = (box.Min + box.Max) * 0.5f;
    const vector3 e = (box.Max - box.Min) * 0.5f;
    const vector3 d = m - c;
    // The axes tried here are the cross products of the segment with x, y and z. The segment has
    // no extent along them, so only the box's radius stands on the right. For a box with half
    // extents 1 at the origin and a segment from (-3, 0, 0) to (0, 3, 0), the outcodes 1 and 8
    // share no bit, but the z line finds 4.5 > 3 and rejects it.
    if (std::fabs(h.y * d.z - h.z * d.y) > e.y * std::fabs(h.z) + e.z * std::fabs(h.y)) return false;
    if (std::fabs(h.z * d.x - h.x * d.z) > e.x * std::fabs(h.z) + e.z * std::fabs(h.x)) return false;
    if (std::fabs(h.x * d.y - h.y * d.x) > e.x * std::fabs(h.y) + e.y * std::fabs(h.x)) return false;
    return true;
}

bool Intersect(const OBB& box, const Segment& seg)
{
    const vector3 h = seg.Direction * 0.5f;
    const vector3 m = seg.Origin + h;
    const vector3 d = m - box.Center;
    const vector3 a[3] = {box.Axis(0), box.Axis(1), box.Axis(2)};
    const float e[3] = {box.Extents.x, box.Extents.y, box.Extents.z};
    float ha[3];
    for (int i = 0; i < 3; ++i) {
        ha[i] = std::fabs(dot(h, a[i]));
        // The box's own axes come first; the segment's half length along each is kept in ha for
        // the cross product tests.
        if (std::fabs(dot(d, a[i])) > ha[i] + e[i]) {
            return false;
        }
    }
    // dot(a[i], cross(h, d)) equals dot(cross(a[i], h), d), so one cross product serves the three
    // remaining axes.
    const vector3 w = cross(h, d);
    if (std::fabs(dot(a[0], w)) > e[1] * ha[2] + e[2] * ha[1]) return false;
    if (std::fabs(dot(a[1], w)) > e[0] * ha[2] + e[2] * ha[0]) return false;
    if (std::fabs(dot(a[2], w)) > e[0] * ha[1] + e[1] * ha[0]) return false;
    return true;
}

bool Intersect(const OBB& box, const Sphere& sphere)
{
    const vector3 d = sphere.Center - box.Center;
    int beyond = 0;
    float excess = 0.0f;
    float excessSqr = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float l = std::fabs(dot(d, box.Axis(i)));
        const float e = box.Extents[i];
        // Only axes on which the centre lies beyond a face add to the distance; on the others the
        // nearest point of the box has the centre's own coordinate.
        if (l > e) {
            const float x = l - e;
            ++beyond;
            excess = x;
            excessSqr += x * x;
        }
    }
    const float r = sphere.Radius;
    if (beyond == 0) {
        return true;
    }
    // With one axis the excess is the distance itself and needs no squaring. With two or more the
    // squares are summed: excesses of 3 and 4 give 25, which a radius of 5 just reaches.
    if (beyond == 1) {
        return excess <= r;
    }
    return excessSqr <= r * r;
}

// Separating axis test over 15 candidates: three axes of each box and their nine cross products.
// The projected radii are right only for unit axes. The cheaper face axes run first, and the
// products in c and ac are reused by the later loops.
bool Intersect(const OBB& A, const OBB& B)
{
    const vector3 a[3] = {A.Axis(0), A.Axis(1), A.Axis(2)};
    const vector3 b[3] = {B.Axis(0), B.Axis(1), B.Axis(2)};
    const float ea[3] = {A.Extents.x, A.Extents.y, A.Extents.z};
    const float eb[3] = {B.Extents.x, B.Extents.y, B.Extents.z};
    const vector3 D = B.Center - A.Center;

    // c[i][j] = a_i . b_j; ad[i] = a_i . D.
    float c[3][3], ac[3][3], ad[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            c[i][j] = dot(a[i], b[j]);
            ac[i][j] = std::fabs(c[i][j]);
        }
        ad[i] = dot(a[i], D);
    }

    // The axes of A.
    for (int i = 0; i < 3; ++i) {
        // Half the width of B seen along a_i. For half extents of 1 and a turn of 45 degrees about
        // a shared axis this is about 1.414 along a turned axis, so with ea of 1 the boxes stay
        // unseparated up to a distance of about 2.414.
        const float rb = eb[0] * ac[i][0] + eb[1] * ac[i][1] + eb[2] * ac[i][2];
        if (std::fabs(ad[i]) > ea[i] + rb) return false;
    }
    // The axes of B.
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * ac[0][j] + ea[1] * ac[1][j] + ea[2] * ac[2][j];
        if (std::fabs(dot(b[j], D)) > ra + eb[j]) return false;
    }
    // a_i x b_j, with (i1, i2) and (j1, j2) the other two indices in cyclic order.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float dist = std::fabs(ad[i2] * c[i1][j] - ad[i1] * c[i2][j]);
            const float ra = ea[i1] * ac[i2][j] + ea[i2] * ac[i1][j];
            const float rb = eb[j1] * ac[i][j2] + eb[j2] * ac[i][j1];
            // For parallel edges of two axis-aligned boxes (i == j) both sides are 0, and the
            // strict comparison keeps such an empty axis from separating them.
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool Intersect(const Triangle& tri, const Sphere& sphere)
{
    // With a radius of 0 this is false even for a centre on the triangle, since 0 > 0 fails.
    return sphere.Radius * sphere.Radius > DistanceSqr(sphere.Center, tri, nullptr, nullptr);
}

bool Intersect(const Capsule& a, const Capsule& b)
{
    const float r = a.Radius + b.Radius;
    // Two capsules meet when their core segments come within the sum of the radii: radii 1 and 2
    // allow a squared distance up to 9.
    return r * r >= DistanceSqr(a.Seg, b.Seg, nullptr, nullptr);
}

bool FindIntersection(const Segment& seg, const OBB& box, int& quantity, vector3* points)
{
    float t0, t1;
    if (!ClipToBox(seg, box, t0, t1)) {
        quantity = 0;
        return false;
    }
    quantity = 0;
    // A t0 still at 0 means the segment starts inside, and a t1 still at 1 means it ends inside;
    // neither is a crossing. ClipToBox has already refused the case where both hold, so one or two
    // points are written, entry first.
    if (t0 > 0.0f) {
        points[quantity++] = seg.Origin + t0 * seg.Direction;
    }
    if (t1 < 1.0f) {
        points[quantity++] = seg.Origin + t1 * seg.Direction;
    }
    return true;
}

bool FindFirstIntersectionDistance(const Segment& seg, const OBB& box, float& distance)
{
    float t0, t1;
    const bool hit = ClipToBox(seg, box, t0, t1);
    // ClipToBox sets t0 before its first exit, so there is a value here on a miss too; it is a hit
    // distance only when the result is true. A length of 8 and t0 = 0.25 give 2.
    distance = seg.Direction.length() * t0;
    return hit;
}

bool FindIntersection(const Segment& seg, const Sphere& sphere, int& quantity, vector3* points)
{
    const vector3 d = seg.Origin - sphere.Center;
    const float a = dot(seg.Direction, d);
    const float b = dot(seg.Direction, seg.Direction);
    const float c = dot(d, d) - sphere.Radius * sphere.Radius;
    // Roots of b * t * t + 2 * a * t + c = 0, with the factor 2 cancelled throughout. An origin at
    // -3 on the x axis, a direction of 6 and a unit sphere at zero give a = -18, b = 36, c = 8 and
    // disc = 36, so t is 1/3 and 2/3.
    const float disc = a * a - b * c;
    quantity = 0;
    if (disc < 0.0f) {
        return false;
    }
    if (disc > 0.0f) {
        const float root = std::sqrt(disc);
        const float t0 = (-a - root) / b;
        const float t1 = (root - a) / b;
        // The line meets the sphere, but both points lie past the end or before the origin.
        if (t0 > 1.0f || t1 < 0.0f) {
            return false;
        }
        if (t0 < 0.0f) {
            // The origin is inside: the far surface point, even beyond the segment's end.
            quantity = 1;
            points[0] = seg.Origin + t1 * seg.Direction;
        } else if (t1 > 1.0f) {
            quantity = 1;
            points[0] = seg.Origin + t0 * seg.Direction;
        } else {
            quantity = 2;
            points[0] = seg.Origin + t0 * seg.Direction;
            points[1] = seg.Origin + t1 * seg.Direction;
        }
        return true;
    }
    // The line is tangent. A segment of zero length comes here too; 0 / 0 is then not a number,
    // fails both comparisons and reports no contact.
    const float t = -a / b;
    if (t >= 0.0f && t <= 1.0f) {
        quantity = 1;
        points[0] = seg.Origin + t * seg.Direction;
        return true;
    }
    return false;
}

bool FindIntersection(const Segment& seg, const Triangle& tri, vector3& point, float* t)
{
    const vector3 p = cross(seg.Direction, tri.E1);
    // The sign of det tells which face the segment comes from. It is kept in the divisions below,
    // so both faces are accepted.
    const float det = dot(tri.E0, p);
    // Parallel to the plane (or a degenerate triangle).
    if (det > -0.000001f && det < 0.000001f) {
        return false;
    }
    const vector3 k = seg.Origin - tri.V0;
    const float u = dot(k, p) / det;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    const vector3 q = cross(k, tri.E0);
    const float v = dot(seg.Direction, q) / det;
    // u and v are the weights of E0 and E1, and u + v > 1 lies beyond the edge opposite V0.
    if (v < 0.0f || u + v > 1.0f) {
        return false;
    }
    const float hit = dot(tri.E1, q) / det;
    if (hit < 0.0f || hit > 1.0f) {
        return false;
    }
    // Written only after the last test, so on false the caller's point and t are unchanged.
    point = seg.Origin + hit * seg.Direction;
    if (t != nullptr) {
        *t = hit;
    }
    return true;
}

}  // namespace Collision
