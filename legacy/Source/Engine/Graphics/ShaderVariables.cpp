/*
 * Holds the table that ties shader variable names to ids and to the keys the state block manager
 * gives them. ShaderVariablesStartup fills in the keys, and shaderVariableKey then looks them up
 * by id. Until startup has run with a manager present, every key is 0.
 */
#include "Source/Engine/Graphics/ShaderVariables.h"

#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"

namespace {

// A row must stand at the index equal to its id, because shaderVariableKey uses the id as a
// subscript and never checks the id stored in the row. A new id needs its row at the same place.
ShaderVariable s_variables[SV_Count] = {
    {"engineshader", SV_EngineShader, 0},
    {"bridge", SV_Bridge, 0},
    {"thruster", SV_Thruster, 0},
    {"thrusterLight", SV_ThrusterLight, 0},
    {"thrusterAdditiveLight", SV_ThrusterAdditiveLight, 0},
    {"subsystem", SV_Subsystem, 0},
    {"badge", SV_Badge, 0},
    {"badgeAdditiveLight", SV_BadgeAdditiveLight, 0},
    {"$diffuseon", SV_DiffuseOn, 0},
    {"$diffuseoff", SV_DiffuseOff, 0},
    {"$glowon", SV_GlowOn, 0},
    {"$glowoff", SV_GlowOff, 0},
    {"$thrust", SV_Thrust, 0},
    {"$badge", SV_BadgeVar, 0},
    {"$bright", SV_Bright, 0},
    {"$teambase", SV_TeamBase, 0},
    {"$teamstripe", SV_TeamStripe, 0},
    {"$c", SV_C, 0},
    {"$diffuse0", SV_Diffuse0, 0},
    {"$glow0", SV_Glow0, 0},
    {"$weight", SV_Weight, 0},
    {"$normalizationCube", SV_NormalizationCube, 0},
    {"$passThough3d", SV_PassThough3d, 0},
    {"$shadow", SV_Shadow, 0},
    {"$fillLight", SV_FillLight, 0},
    {"$ambient", SV_Ambient, 0},
    {"$keyLight", SV_KeyLight, 0},
    {"$cubeMap", SV_CubeMap, 0},
    {"$fade", SV_Fade, 0},
    {"$diffuseColour", SV_DiffuseColour, 0},
    {"$emissionColour", SV_EmissionColour, 0},
    {"$mask", SV_Mask, 0},
    {"$diffuse", SV_Diffuse, 0},
    {"$glow", SV_Glow, 0},
    {"$fogColour", SV_FogColour, 0},
    {"$addColour", SV_AddColour, 0},
    {"ship", SV_Ship, 0},
    {"shadowLight", SV_ShadowLight, 0},
    {"$dummy", SV_Dummy, 0},
    {"$shadowColour", SV_ShadowColour, 0},
    {"resource", SV_Resource, 0},
    {"resourceNM", SV_ResourceNM, 0},
    {"$diffuseA", SV_DiffuseA, 0},
    {"$diffuseB", SV_DiffuseB, 0},
    {"$normals", SV_Normals, 0},
};

}  // namespace

const ShaderVariable* shaderVariables() { return s_variables; }

// An id outside the table, such as -1 or SV_Count, gives 0, the same value as a variable without a
// key.
uint32_t shaderVariableKey(int32_t id) { return id >= 0 && id < SV_Count ? s_variables[id].key : 0u; }

bool ShaderVariablesStartup()
{
    // Without a manager every key is 0 again: a key an earlier manager gave names nothing now.
    StateBlockManager* manager = StateBlockManager::i();
    for (ShaderVariable& v : s_variables)
        v.key = manager != nullptr ? manager->getVariableKey(v.name) : 0u;
    // True even without a manager, so success does not mean that keys were found.
    return true;
}
