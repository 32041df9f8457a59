// Gathering the triangles of a legacy reference mesh within a sphere into a decal mesh in the
// making: three vertices a triangle, positions and normals through the mesh's index lists (three
// of each per triangle).
#include "Source/Engine/BattleScar/BattleScarUtil.h"

#include "Source/Engine/Decal/DecalRefMesh.h"

namespace BattleScarUtil {

int findIntersectGeom(const vector3& centre, float radius, const DecalRefMesh* mesh, std::vector<FatVertex>& vertices,
                      std::vector<unsigned short>& indices, std::vector<unsigned short>& triangles)
{
    vertices.clear();
    indices.clear();
    triangles.clear();
    if (mesh == nullptr)
        return 0;
    static std::vector<unsigned short> faces;
    faces.clear();
    mesh->intersect(centre, radius, faces);
    const std::vector<vector3>& positions = mesh->getVertices();
    const std::vector<vector3>& normals = mesh->getNormals();
    const std::vector<unsigned short>& vertIndices = mesh->getVertIndices();
    const std::vector<unsigned short>& normIndices = mesh->getNormIndices();
    for (const unsigned short face : faces) {
        const size_t first = 3 * static_cast<size_t>(face);
        if (first + 2 >= vertIndices.size())
            continue;
        bool inside = true;
        for (size_t i = 0; i < 3; ++i) {
            inside = inside && vertIndices[first + i] < positions.size();
            inside = inside && (first + i >= normIndices.size() || normIndices[first + i] < normals.size());
        }
        // A triangle naming a vertex or normal beyond the lists is malformed data: passed over.
        if (!inside)
            continue;
        const unsigned short base = static_cast<unsigned short>(vertices.size());
        for (size_t i = 0; i < 3; ++i) {
            const vector3 n = first + i < normIndices.size() ? normals[normIndices[first + i]] : vector3(0.0f, 0.0f, 1.0f);
            vertices.push_back(makeVertex(positions[vertIndices[first + i]], n));
            indices.push_back(static_cast<unsigned short>(base + i));
        }
        triangles.push_back(face);
    }
    return static_cast<int>(triangles.size());
}

}  // namespace BattleScarUtil
