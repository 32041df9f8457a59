/*
 * Turns indexed vertices into a list of triangles once, at construction, and then tests a segment
 * against each of them. Both searches use the segment and triangle test from Intersect.h, and the
 * caller's preset parameters act as the limits a contact must beat. The searches change nothing in
 * the mesh.
 */
#include "Source/Collision/Primitives/CollisionMesh.h"

#include <utility>

#include "Source/Collision/Intersect/Intersect.h"

namespace Collision {

Mesh::Mesh(const std::vector<vector3>& vertices, const std::vector<uint16_t>& indices, const OBB& box)
    : m_vertices(vertices), m_indices(indices), m_box(box)
{
    BuildTriangles();
}

Mesh::Mesh(std::vector<vector3>&& vertices, std::vector<uint16_t>&& indices, const OBB& box)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices)), m_box(box)
{
    BuildTriangles();
}

void Mesh::BuildTriangles()
{
    // Reads the members, not the constructors' arguments, which the moving constructor has already
    // given up.
    const std::vector<vector3>& vertices = m_vertices;
    const std::vector<uint16_t>& indices = m_indices;
    m_triangles.reserve(indices.size() / 3 + 1);
    const size_t count = vertices.size();
    // Seven indices give whole = 6 and one bad index, so the loop can read i + 2 without running
    // past the end.
    const size_t whole = indices.size() - indices.size() % 3;
    m_badIndices = indices.size() - whole;
    for (size_t i = 0; i < whole; i += 3) {
        const uint16_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        // Model data from outside: an index beyond the vertex list must not be followed.
        if (i0 >= count || i1 >= count || i2 >= count) {
            m_badIndices += 3;
            continue;
        }
        // Stored as a corner and two edges, the form the segment test works on.
        const vector3& v0 = vertices[i0];
        m_triangles.emplace_back(v0, vertices[i1] - v0, vertices[i2] - v0);
    }
}

bool Mesh::FindIntersection(const Segment& seg, QV2_Point& point) const
{
    bool replaced = false;
    for (const Triangle& tri : m_triangles) {
        vector3 p;
        float t;
        // t is set only on a hit, so the call must stand first. On equal t the triangle earlier in
        // index order stays.
        if (!Collision::FindIntersection(seg, tri, p, &t) || !(t < point.T)) {
            continue;
        }
        point.Position = p;
        // The direction follows the triangle's winding. The length is left as it is until the
        // search is over, so only the final contact is normalised.
        point.Normal = cross(tri.E0, tri.E1);
        point.DistanceSqr = (p - seg.Origin).lengthSquared();
        point.T = t;
        replaced = true;
    }
    if (!replaced) {
        // Without a nearer contact the caller's point is left as it was.
        return false;
    }
    point.Normal.NormalizeToLength(1.0f);
    return true;
}

bool Mesh::FindIntersection(const Segment& seg, PointPair& pair) const
{
    bool replaced = false;
    for (const Triangle& tri : m_triangles) {
        vector3 p;
        float t;
        if (!Collision::FindIntersection(seg, tri, p, &t)) {
            continue;
        }
        const float distSqr = (p - seg.Origin).lengthSquared();
        if (t < pair.Entry.T) {
            pair.Entry.Position = p;
            pair.Entry.Normal = cross(tri.E0, tri.E1);
            pair.Entry.DistanceSqr = distSqr;
            pair.Entry.T = t;
            replaced = true;
        }
        // A separate test, not an else: with open limits the first hit is both entry and exit.
        if (t > pair.Exit.T) {
            pair.Exit.Position = p;
            // Turned round relative to the entry normal of the same triangle.
            pair.Exit.Normal = -cross(tri.E0, tri.E1);
            pair.Exit.DistanceSqr = distSqr;
            pair.Exit.T = t;
            replaced = true;
        }
    }
    if (!replaced) {
        return false;
    }
    pair.Entry.Normal.NormalizeToLength(1.0f);
    pair.Exit.Normal.NormalizeToLength(1.0f);
    return true;
}

}  // namespace Collision
