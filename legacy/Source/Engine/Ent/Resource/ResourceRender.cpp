// The legacy resources' drawing: a dot whose colour shows how much is left, or the lit mesh with its
// fill weight, worn-out texture and fog. The view's (draw pass, game thread); nothing here feeds
// the simulation.
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/MeshRenderProxy.h"

vector4 Resource::dotColour() const
{
    const float f = fillFraction();
    const float* full = m_static != nullptr ? m_static->pixelColour : nullptr;
    const ResourceStatic* type = getResourceStatic();
    const float* empty = type != nullptr ? type->pixelColourDepleted : nullptr;
    if (full == nullptr)
        return vector4(0.0f, 0.0f, 0.0f, 0.0f);
    if (empty == nullptr)
        return vector4(full[0], full[1], full[2], full[3]);
    return vector4(empty[0] + (full[0] - empty[0]) * f, empty[1] + (full[1] - empty[1]) * f,
                   empty[2] + (full[2] - empty[2]) * f, empty[3] + (full[3] - empty[3]) * f);
}

void Resource::render(const Camera* camera, MeshRenderProxy& proxy)
{
    switch (checkMeshInView(camera, nullptr)) {
    case MIV_Dot:
        renderDot(camera, dotColour(), m_static != nullptr ? m_static->pixelSize : 1.0f);
        break;
    case MIV_Mesh:
        adjustShader(camera);
        customRender(camera, proxy);
        break;
    default:
        break;
    }
}

void Resource::adjustShader(const Camera*)
{
    const float f = fillFraction();
    m_shaderValues.weight = vector4(f, f, 0.0f, 0.0f);
    // A resource all but gone shows its worn-out texture.
    m_shaderValues.depletedTexture = f < 0.001f;
    m_shaderValues.fog = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    computeFogColour(m_shaderValues.fog);
    ++m_shaderValues.adjusted;
}
