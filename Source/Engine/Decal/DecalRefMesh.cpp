// What both editions' reference meshes share: the names, positions and normals, the test that
// keeps the triangles meeting a sphere, and the registry. Each edition reads its own file form
// and builds its own grid (DecalRefMesh_load.cpp).
#include "Source/Engine/Decal/DecalRefMesh.h"

#include <cstdio>

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "src/Shared/Cross/Debug/Debug.h"

// DecalRefMesh --------------------------------------------------------------------------------

DecalRefMesh::~DecalRefMesh()
{
    // Unregister rebuilds the registry name from this mesh's strings and CRC, which works here
    // because members are destroyed only after the destructor body. The null test covers a
    // registry shut down before its meshes.
    if (registered && DecalRefMeshRegistry::Instance() != nullptr)
        DecalRefMeshRegistry::Instance()->Unregister(this);
}

const char* DecalRefMesh::getModelName() const { return modelName.c_str(); }

const char* DecalRefMesh::getName() const { return name.c_str(); }

const char* DecalRefMesh::getParentName() const { return parentName.c_str(); }

const std::vector<vector3>& DecalRefMesh::getVertices() const { return vertices; }

const std::vector<vector3>& DecalRefMesh::getNormals() const { return normals; }

// Works in place: a cheap plane test comes first, the exact triangle test second. The write
// position never passes the read position, so survivors move forward in their old order and the
// final resize drops the rest.
void DecalRefMesh::pruneOutsideTris(const vector3& centre, float radius, std::vector<unsigned short>& list) const
{
    const Collision::Sphere sphere(centre, radius);
    size_t kept = 0;
    for (unsigned short index : list) {
        const vector3* pa = nullptr;
        const vector3* pb = nullptr;
        const vector3* pc = nullptr;
        if (!triangleCorners(index, pa, pb, pc))
            continue;
        const vector3& a = *pa;
        const vector3& b = *pb;
        const vector3& c = *pc;
        // n is not normalised, so d is the plane distance times the length of n, and dividing the
        // squares avoids a square root. With corners (0,0,0), (2,0,0), (0,2,0) and centre (0,0,3),
        // n is (0,0,4), d is 12 and 144 / 16 gives 9: radius 2 rejects, radius 3 goes on.
        const vector3 n = cross(b - a, c - a);
        const float lengthSquared = n.lengthSquared();
        // A triangle without area has no plane and keeps this value, which drops it for any radius
        // below 100000.
        float distanceSquared = 1e10f;
        if (lengthSquared != 0.0f) {
            const float d = dot(n, centre - a);
            distanceSquared = d * d / lengthSquared;
        }
        if (distanceSquared > radius * radius)
            continue;
        // The plane is endless, so a sphere that reaches it can still miss the triangle itself.
        if (Collision::Intersect(Collision::Triangle(a, b - a, c - a), sphere))
            list[kept++] = index;
    }
    list.resize(kept);
}

// DecalRefMeshRegistry ------------------------------------------------------------------------

DecalRefMeshRegistry* DecalRefMeshRegistry::s_instance = nullptr;

bool DecalRefMeshRegistry::Startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new DecalRefMeshRegistry;
    return true;
}

bool DecalRefMeshRegistry::Shutdown()
{
    if (s_instance == nullptr)
        return false;
    delete s_instance;
    // The map holds plain pointers, so the meshes outlive the registry; their destructors see null
    // here and skip unregistering.
    s_instance = nullptr;
    return true;
}

std::string DecalRefMeshRegistry::GetRegistryName(const DecalRefMesh* mesh)
{
    // The first call only measures, without the terminator: "tank", "hull", "scar" and 7 give
    // "tank_hull_scar_crc7", 19 characters.
    const int length = std::snprintf(nullptr, 0, "%s_%s_%s_crc%d", mesh->getModelName(), mesh->getParentName(),
                                     mesh->getName(), mesh->getCRC());
    std::string name(static_cast<size_t>(length), '\0');
    std::snprintf(name.data(), name.size() + 1, "%s_%s_%s_crc%d", mesh->getModelName(), mesh->getParentName(),
                  mesh->getName(), mesh->getCRC());
    return name;
}

bool DecalRefMeshRegistry::Register(const DecalRefMesh* mesh)
{
    const std::string name = GetRegistryName(mesh);
    // A taken name leaves the earlier mesh's entry in place.
    if (!m_meshes.emplace(name, mesh).second) {
        dbFatalfAux("Decal reference mesh (%s) already registered.  Please make sure this model does not have joints "
                    "with the same name.", name.c_str());
        return false;
    }
    return true;
}

void DecalRefMeshRegistry::Unregister(const DecalRefMesh* mesh)
{
    const auto it = m_meshes.find(GetRegistryName(mesh));
    // The pointer is compared too, so that a mesh whose name was refused cannot remove the entry
    // of the mesh that holds it.
    if (it != m_meshes.end() && it->second == mesh)
        m_meshes.erase(it);
}

const DecalRefMesh* DecalRefMeshRegistry::Find(const std::string& registryName) const
{
    const auto it = m_meshes.find(registryName);
    return it != m_meshes.end() ? it->second : nullptr;
}
