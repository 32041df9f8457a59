// The shader variables of the legacy state-block shaders that drawing code sets: 45 names, each
// with its identifier (its place in the table) and the state block manager's key for the name,
// which ShaderVariablesStartup fills. Code refers to a variable by identifier. Game thread only.
#pragma once

#include <cstdint>

enum ShaderVariableId : int32_t {
    SV_EngineShader, SV_Bridge, SV_Thruster, SV_ThrusterLight, SV_ThrusterAdditiveLight, SV_Subsystem, SV_Badge,
    SV_BadgeAdditiveLight, SV_DiffuseOn, SV_DiffuseOff, SV_GlowOn, SV_GlowOff, SV_Thrust, SV_BadgeVar, SV_Bright,
    SV_TeamBase, SV_TeamStripe, SV_C, SV_Diffuse0, SV_Glow0, SV_Weight, SV_NormalizationCube, SV_PassThough3d,
    SV_Shadow, SV_FillLight, SV_Ambient, SV_KeyLight, SV_CubeMap, SV_Fade, SV_DiffuseColour, SV_EmissionColour,
    SV_Mask, SV_Diffuse, SV_Glow, SV_FogColour, SV_AddColour, SV_Ship, SV_ShadowLight, SV_Dummy, SV_ShadowColour,
    SV_Resource, SV_ResourceNM, SV_DiffuseA, SV_DiffuseB, SV_Normals,
    SV_Count
};

struct ShaderVariable {
    const char* name;
    int32_t id;
    uint32_t key;
};

// The table in identifier order; every key is 0 until ShaderVariablesStartup.
const ShaderVariable* shaderVariables();
// The key of a variable (0 before start-up or for an identifier outside the table).
uint32_t shaderVariableKey(int32_t id);
// Asks the state block manager for the key of every name, in order; true. Without a manager the
// keys are 0 and the answer is still true, so that a start-up list goes on to its next entry.
bool ShaderVariablesStartup();
