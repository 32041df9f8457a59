// The legacy resources' drawing: a dot whose colour shows how much is left, or the mesh lit by the
// scene's lights with its fill weight, worn-out texture and fog written into its shaders. The
// view's (draw pass, game thread); nothing here feeds the simulation.
#include "Source/Engine/Ent/Resource/Resource.h"

#include <cstring>
#include <vector>

#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "Source/Render/Objects/StateBlock/StateVariableInstance.h"

namespace {

// The reach the normal-mapped shader's lights are chosen within: every scene light at the origin.
constexpr float kShaderLightRange = 1e8f;
// The lighting of the mesh: both key lights, the ambient and up to six point lights that reach it,
// nine in all (as the missiles are lit).
constexpr uint32_t kMeshLightFlags = LightManager::Key1 | LightManager::Key2 | LightManager::AmbientLight |
                                     LightManager::PointLights;
constexpr uint32_t kMeshMaxLights = 9;
constexpr uint32_t kMeshMaxPointLights = 6;

// The keys of the shader variables a resource writes.
struct ShaderKeys {
    uint32_t weight = stateVariableKey("$weight");
    uint32_t diffuse0 = stateVariableKey("$diffuse0");
    uint32_t diffuseA = stateVariableKey("$diffuseA");
    uint32_t diffuseB = stateVariableKey("$diffuseB");
    uint32_t fogColour = stateVariableKey("$fogColour");
    uint32_t cubeMap = stateVariableKey("$cubeMap");
    uint32_t ambient = stateVariableKey("$ambient");
    uint32_t keyLight = stateVariableKey("$keyLight");
    uint32_t fillLight = stateVariableKey("$fillLight");
};

// A light written into a shader variable: a vector variable takes where the light is (the direction
// of a directional light), a colour one its colour (an ambient light's ambient, another's diffuse).
void SetLight(StateVariableInstance& values, uint32_t key, const Light& light)
{
    const int row = values.findVariable(key);
    if (row < 0)
        return;
    if (values.getVar(uint32_t(row)).type == StateVarVector)
        values.setVariable(key, vector4(light.position.x, light.position.y, light.position.z, 0.0f));
    else
        values.setVariable(key, light.type == Light::Ambient ? light.ambient : light.diffuse);
}

}  // namespace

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
        // Without a light manager or a renderer (tools, device-free runs) the mesh keeps the lights
        // last set.
        if (LightManager::i() != nullptr && gl.setLight != nullptr)
            m_shaderValues.lightsSet =
                LightManager::i()->executeLights(gl, kMeshLightFlags, kMeshMaxLights, kMeshMaxPointLights, getPosition());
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
    if (meshInstance == nullptr)
        return;
    // Looked up on each call: the keys are the state block manager's, which may have been started
    // again since.
    const ShaderKeys keys;
    for (CompoundStateBlockInstance* block : meshInstance->getShaders(meshInstance->getCurrentList())) {
        StateVariableInstance* values = block != nullptr ? block->getValues() : nullptr;
        if (values == nullptr)
            continue;
        const std::string& graphic = block->getBlock() != nullptr ? block->getBlock()->getName() : std::string();
        const bool normalMapped = graphic == "resourceNM";
        if (normalMapped) {
            // The scene's lights in their order: the ambient first, then the two key lights. Fewer
            // lights leave the rest of the variables as they were.
            const Light* taken[3] = {nullptr, nullptr, nullptr};
            if (LightManager::i() != nullptr) {
                const std::vector<LightHandle>& active =
                    LightManager::i()->findActiveLights(vector3(0.0f, 0.0f, 0.0f), kShaderLightRange);
                for (size_t i = 0; i < 3 && i < active.size(); ++i)
                    taken[i] = active[i].getLightPtr();
            }
            MiscTextureManager* generated = MiscTextureManager::m_instance;
            if (generated != nullptr)
                values->setVariable(keys.cubeMap, generated->getGeneratedTexture(normalCubeMapTexture));
            const uint32_t lightKeys[3] = {keys.ambient, keys.keyLight, keys.fillLight};
            for (int i = 0; i < 3; ++i)
                if (taken[i] != nullptr)
                    SetLight(*values, lightKeys[i], *taken[i]);
        }
        if (normalMapped || graphic == "resource") {
            values->setVariable(keys.weight, m_shaderValues.weight);
            const Texture* diffuse = nullptr;
            if (values->getVariable(m_shaderValues.depletedTexture ? keys.diffuseB : keys.diffuseA, diffuse))
                values->setVariable(keys.diffuse0, diffuse);
        }
        values->setVariable(keys.fogColour, m_shaderValues.fog);
    }
}
