// A reference mesh's triangle as the scar cutting reads it: each corner's position and normal
// through the triangle's own vertex and normal numbers.
#include "Source/Engine/BattleScar/BattleScarUtil.h"

#include "Source/Engine/Decal/DecalRefMesh.h"

namespace BattleScarUtil {

bool refTriangle(const DecalRefMesh& mesh, unsigned short face, vector3 (&positions)[3], vector3 (&normals)[3])
{
    const std::vector<DecalRefMesh::Triangle>& source = mesh.getTriangles();
    if (face >= source.size())
        return false;
    const DecalRefMesh::Triangle& t = source[face];
    const std::vector<vector3>& p = mesh.getVertices();
    const std::vector<vector3>& n = mesh.getNormals();
    for (int i = 0; i < 3; ++i) {
        if (t.vertex[i] >= p.size() || t.normal[i] >= n.size())
            return false;
        positions[i] = p[t.vertex[i]];
        normals[i] = n[t.normal[i]];
    }
    return true;
}

}  // namespace BattleScarUtil
