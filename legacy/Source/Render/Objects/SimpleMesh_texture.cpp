// The simple mesh's texture: one proxy per mesh, holding its registry reference (or its animation)
// for as long as the mesh keeps it.
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/TextureProxy.h"

bool SimpleMesh::loadTexture(const char* name)
{
    auto proxy = std::make_shared<TextureProxy>();
    if (name == nullptr || !proxy->Load(name, "def")) {
        texture.reset();
        return false;
    }
    texture = std::move(proxy);
    return true;
}

Texture* SimpleMesh::getTexture(float time) const
{
    if (texture == nullptr)
        return nullptr;
    texture->SetTime(time);
    return texture->GetTexture();
}
