// Gathering the triangles of a reference mesh within a sphere into a decal mesh in the making:
// three vertices a triangle, with the normals the reference mesh gives its corners.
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
    const std::vector<DecalRefMesh::Triangle>& source = mesh->getTriangles();
    for (const unsigned short face : faces) {
        if (face >= source.size())
            continue;
        const DecalRefMesh::Triangle& t = source[face];
        bool inside = true;
        for (int i = 0; i < 3; ++i)
            inside = inside && t.vertex[i] < positions.size() && t.normal[i] < normals.size();
        // A triangle naming a vertex or normal beyond the lists is malformed data: passed over.
        if (!inside)
            continue;
        const unsigned short base = static_cast<unsigned short>(vertices.size());
        for (int i = 0; i < 3; ++i) {
            vertices.push_back(makeVertex(positions[t.vertex[i]], normals[t.normal[i]]));
            indices.push_back(static_cast<unsigned short>(base + i));
        }
        triangles.push_back(face);
    }
    return static_cast<int>(triangles.size());
}

}  // namespace BattleScarUtil
