#include "Source/Render/FxGL/FXUtil.h"

#include <algorithm>
#include <memory>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool FXLoadGeometryList(const std::string& name, FXMeshList*& list)
{
    list = FXMeshList::loadMeshes(name.c_str());
    return list != nullptr;
}

FXMeshList::~FXMeshList()
{
    for (Mesh* mesh : m_meshes)
        if (mesh != nullptr)
            mesh->release();
}

FXMeshList* FXMeshList::loadMeshes(const char* file)
{
    if (file == nullptr || !FilePath::FileExists(file))
        return nullptr;
    LuaConfig config(file);
    if (!config.LoadFile(file))
        return nullptr;
    std::vector<std::string> names;
    if (config.GetType("mesh") == LuaConfig::LT_Table)
        config.GetStringArray("mesh", names);
    FXMeshList* list = new FXMeshList();
    for (const std::string& name : names) {
        Mesh* mesh = nullptr;
        if (FXLoadGeometry(name, mesh))
            list->add(mesh);
    }
    return list;
}

float FXMeshList::getMaxRadius() const
{
    float largest = 0.0f;
    for (const Mesh* mesh : m_meshes) {
        float radius = 0.0f;
        mesh->getBoundingSphere(&radius, nullptr);
        largest = std::max(largest, radius);
    }
    return largest;
}

float DistanceToLineSegmentSqr(const vector3& p, const vector3& a, const vector3& b)
{
    const vector3 ab = b - a;
    const vector3 ap = p - a;
    const float t = dot(ap, ab);
    if (t <= 0.0f)
        return dot(ap, ap);
    const float lengthSqr = dot(ab, ab);
    if (t >= lengthSqr) {
        const vector3 bp = p - b;
        return dot(bp, bp);
    }
    const vector3 d = p - (a + ab * (t / lengthSqr));
    return dot(d, d);
}
