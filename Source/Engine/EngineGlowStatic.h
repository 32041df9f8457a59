// The glow data of a ship type, alike in both editions: the glow meshes bound to joints per level
// of detail (from the mesh's GLOW forms) and the settings of the ship script's setEngineGlow.
// Presentation only. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"

class BasicMesh;
class IFF;
class IFFChunk;
struct lua_State;

struct EngineGlowBinding {
    BasicMesh* mesh = nullptr;  // owned; none when it failed to load
    std::string jointName;
    int lod = 0;

    EngineGlowBinding() = default;
    ~EngineGlowBinding();
    EngineGlowBinding(const EngineGlowBinding&) = delete;
    EngineGlowBinding& operator=(const EngineGlowBinding&) = delete;
};

class EngineGlowStatic {
public:
    EngineGlowStatic() = default;
    ~EngineGlowStatic();
    EngineGlowStatic(const EngineGlowStatic&) = delete;
    EngineGlowStatic& operator=(const EngineGlowStatic&) = delete;

    std::vector<EngineGlowBinding*> m_bindings[4];
    float m_maxTranslation = 5.0f;
    float m_flickerMin = 1.0f;
    float m_flickerMax = 1.01f;
    float m_flickerFrequency = 20.0f;
    // Where the glow starts to blur, where it is blurred fully and by how much (kept in order).
    float m_blurStartDistance = 300.0f;
    float m_blurFullOnDistance = 200.0f;
    float m_maxBlur = 3.0f;
    vector4 m_glowColour = vector4(0.55f, 0.8f, 1.0f, 0.4f);
};

// Where each edition keeps a ship type's glows: for the model being read (the GLOW form reader's
// user pointer), and for the class a ship script names; null when there is none.
EngineGlowStatic* engineGlowStaticOfModel(void* model);
EngineGlowStatic* engineGlowStaticOfType(void* shipType);
