// The triangle mesh that stands for an object type's hull in precise hit tests. Brute force
// over all triangles: callers cull with the bounding box or the broad phase first.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Mathlib/vector3.h"

#include <cstdint>
#include <vector>

namespace Collision {

class Mesh {
public:
    // Copies the three arguments and builds one triangle per index triple, in index order.
    // A triple that names a vertex beyond the list, or a trailing partial triple, makes no
    // triangle (see BadIndexCount).
    Mesh(const std::vector<vector3>& vertices, const std::vector<uint16_t>& indices, const OBB& box);
    // The same, taking over the two lists instead of copying them.
    Mesh(std::vector<vector3>&& vertices, std::vector<uint16_t>&& indices, const OBB& box);

    // The first contact along the segment. The caller presets point.T as the limit (usually
    // the largest float); a contact replaces the point only when its t is smaller.
    bool FindIntersection(const Segment& seg, QV2_Point& point) const;
    // The first (entry) and last (exit) contacts. The caller presets the entry's t as an upper
    // and the exit's t as a lower limit; one hit may set both.
    bool FindIntersection(const Segment& seg, PointPair& pair) const;

    const std::vector<vector3>& Vertices() const { return m_vertices; }
    const std::vector<uint16_t>& Indices() const { return m_indices; }
    const std::vector<Triangle>& Triangles() const { return m_triangles; }
    const OBB& BoundingBox() const { return m_box; }
    // Indices that formed no triangle because they were out of range or incomplete; the loader
    // reports a non-zero count against its file.
    size_t BadIndexCount() const { return m_badIndices; }

private:
    void BuildTriangles();

    std::vector<vector3> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<Triangle> m_triangles;
    OBB m_box;  // kept for the callers' culling; the tests do not read it
    size_t m_badIndices = 0;
};

}  // namespace Collision
