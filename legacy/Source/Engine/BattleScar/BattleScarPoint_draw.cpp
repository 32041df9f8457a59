// Legacy point scars drawn in batches: the objects' decals gathered by texture index during the
// manager's pass, then one bind per texture and one matrix push per decal.
#include "Source/Engine/BattleScar/BattleScarPoint.h"

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"

namespace BattleScarPoint {

void Obj::display() const { static_cast<const Type*>(m_type)->renderer().render(this); }

void Type::renderBegin() const { m_renderer->begin(&textures); }

void Type::renderEnd() const { m_renderer->renderEnd(); }

void Renderer::registerDecal(int textureIndex, const matrix4& transform, float alpha,
                             const BattleScarManager::Object::Decal* decal)
{
    m_batches[textureIndex].push_back({decal, transform, alpha});
}

void Renderer::render(const BattleScarManager::Object* object)
{
    if (object == nullptr)
        return;
    for (const BattleScarManager::Object::Decal* decal : object->getDecalList()) {
        if (decal->decal != nullptr)
            registerDecal(decal->decal->getTextureIndex(), object->jointTransform, object->renderAlpha, decal);
    }
}

void Renderer::renderEnd()
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (manager == nullptr || m_batches.empty()) {
        m_batches.clear();
        return;
    }
    DecalManager* decals = manager->getDecalManager();
    decals->RenderBegin(11);
    for (const auto& batch : m_batches) {
        const int index = batch.first;
        // An index the type has no texture for draws nothing: it would show another scar's mark.
        if (m_textures == nullptr || index < 0 || index >= static_cast<int>(m_textures->size()) ||
            (*m_textures)[index] == nullptr)
            continue;
        (*m_textures)[index]->bind(0);
        for (const DecalDesc& desc : batch.second) {
            gl.setVertexColour(vector4(desc.alpha, desc.alpha, desc.alpha, desc.alpha));
            gl.pushMatrix();
            gl.multMatrix(desc.transform);
            desc.decal->decal->Render();
            gl.popMatrix();
        }
    }
    decals->RenderEnd();
    m_batches.clear();
}

}  // namespace BattleScarPoint
