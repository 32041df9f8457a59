// Point scars drawn in this edition: each decal handed to the mesh drawing under its texture set.
#include "Source/Engine/BattleScar/BattleScarPoint.h"

#include "Source/Render/GL/gfxTexture.h"

namespace BattleScarPoint {

void Obj::display() const { static_cast<const Type*>(m_type)->render(this); }

void Type::render(const Obj* object) const
{
    if (object == nullptr)
        return;
    GFX_texHandleBind(m_defaults.white, 4);
    for (const BattleScarManager::Object::Decal* decal : object->getDecalList()) {
        const int32_t i = decal->textureIndex;
        if (decal->decal == nullptr || i < 0 || i >= static_cast<int32_t>(textures.size()))
            continue;
        textures[i].bind(m_defaults);
        decal->decal->Render();
    }
}

}  // namespace BattleScarPoint
