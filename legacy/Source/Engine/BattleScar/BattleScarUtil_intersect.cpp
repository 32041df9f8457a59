// A legacy reference mesh's triangle as the scar cutting reads it: three vertex numbers and three
// normal numbers per triangle in the mesh's two index lists; a mesh without normals faces +z.
#include "Source/Engine/BattleScar/BattleScarUtil.h"

#include "Source/Engine/Decal/DecalRefMesh.h"

namespace BattleScarUtil {

bool refTriangle(const DecalRefMesh& mesh, unsigned short face, vector3 (&positions)[3], vector3 (&normals)[3])
{
    const size_t first = 3 * static_cast<size_t>(face);
    const std::vector<unsigned short>& corners = mesh.getVertIndices();
    const std::vector<unsigned short>& normalNumbers = mesh.getNormIndices();
    if (first + 2 >= corners.size())
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const unsigned short c = corners[first + i];
        if (c >= mesh.getVertices().size())
            return false;
        positions[i] = mesh.getVertices()[c];
        if (first + i >= normalNumbers.size()) {
            normals[i] = vector3(0.0f, 0.0f, 1.0f);
            continue;
        }
        const unsigned short n = normalNumbers[first + i];
        if (n >= mesh.getNormals().size())
            return false;
        normals[i] = mesh.getNormals()[n];
    }
    return true;
}

}  // namespace BattleScarUtil
