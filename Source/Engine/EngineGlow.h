// Engine glows: small meshes of light fixed to engine joints, drawn additively in the engine's
// colour, slid back along the nozzle axis as the thrust drops and stretched with it, flickering at
// full thrust. A ship type brings its glow meshes in GLOW forms of its mesh file and its settings from
// setEngineGlow. Once per drawn frame the glows of the rendered ships are recorded (entries in reused
// segments of 128) and drawn. Presentation only: the flicker draws from the trails' visual stream.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"

class BasicMesh;
class EntWithMesh;
class IFF;
class IFFChunk;
class Selection;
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
    // Kept with their ordering; the glow drawing does not use them.
    float m_blurStartDistance = 300.0f;
    float m_blurFullOnDistance = 200.0f;
    float m_maxBlur = 3.0f;
    vector4 m_glowColour = vector4(0.55f, 0.8f, 1.0f, 0.4f);
};

struct EngineGlowEntry {
    const BasicMesh* mesh = nullptr;
    vector4 colour;
    matrix4 matrix;
    float stretch = 0.0f;
    float secondStretch = 0.0f;
};

class EngineGlowManager {
public:
    static constexpr unsigned int kSegmentSize = 128;

    static bool startup();
    static bool shutdown();
    static EngineGlowManager* i() { return s_instance; }

    // The script function setEngineGlow(shipType, maxTranslation, flickerMin, flickerMax,
    // flickerFrequency, blurStartDistance, blurFullOnDistance, maxBlur, glowColour).
    static int setEngineGlowStatic(lua_State* L);
    // Stores the settings, swapping flickerMin/flickerMax and the blur distances when out of order.
    static void setGlow(EngineGlowStatic& glow, float maxTranslation, float flickerMin, float flickerMax,
                        float flickerFrequency, float blurStart, float blurFullOn, float maxBlur,
                        const vector4& colour);

    // A GLOW form of a mesh file (user1: the EntWithMeshStatic::Model being read): its INFO and
    // BMSH chunks make one binding, kept when its level of detail is 0 to 3. A cut-off INFO keeps no
    // binding (an error naming the mesh file); a mesh that fails to load leaves the binding without
    // one.
    static int handle_EngineGlow_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);

    void update(float dt) { m_clock += dt; }
    float clock() const { return m_clock; }
    // Empties the cache and records the glows of the ships the player sees.
    void prepEngineGlows(const Selection& ships, int playerIndex);
    void prepEngineGlow(const EntWithMesh* ship, unsigned long lod, float thrust);
    // Draws every entry twice per layer and subview. Without a device nothing is drawn.
    void displayEngineGlows();

    std::vector<const EngineGlowEntry*> recorded() const;

private:
    struct Segment {
        EngineGlowEntry entries[kSegmentSize];
        unsigned int used = 0;
    };
    EngineGlowManager();
    ~EngineGlowManager();

    dynHandle m_surface;
    float m_clock = 0.0f;
    std::vector<Segment*> m_cache;
    unsigned int m_current = 0;
    static EngineGlowManager* s_instance;
};
