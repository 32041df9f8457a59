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
#include "Source/Engine/EngineGlowStatic.h"
#include "Source/Render/GL/gfxHeap.h"

class EntWithMesh;
class Selection;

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

#include "Source/Engine/EngineGlowManager_common.inl"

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
