// Graphics options taken from the command line when the game renderer starts, and the entry
// point of the memory statistics (which this edition does not gather). Game thread only.
#pragma once

class gfxOptionsManager {
public:
    // Makes the one instance (reading its options) unless there is one: false then, and the first
    // one keeps the options it read.
    static bool startup();
    // Deletes the instance when there is one; true.
    static bool shutdown();
    static gfxOptionsManager* instance() { return s_instance; }

    // Whether navigation lights may use extra lights (they may).
    bool canHandleExtraLights() const { return m_extraLights; }
    // The resolutions of the options "hyperspaceResolution", "godRaysResolution",
    // "bloomResolution" and "shadowResolution" (512, 512, 512, 2048 by default). Each is kept as
    // two equal copies.
    float hyperspaceResolution() const { return m_hyperspace[0]; }
    float godRaysResolution() const { return m_godRays[0]; }
    float bloomResolution() const { return m_bloom[0]; }
    float shadowResolution() const { return m_shadow[0]; }
    const float* hyperspaceCopies() const { return m_hyperspace; }
    const float* godRaysCopies() const { return m_godRays; }
    const float* bloomCopies() const { return m_bloom; }
    const float* shadowCopies() const { return m_shadow; }

private:
    gfxOptionsManager();

    bool m_extraLights = true;
    float m_hyperspace[2];
    float m_godRays[2];
    float m_bloom[2];
    float m_shadow[2];

    static gfxOptionsManager* s_instance;
};

namespace memtracker {

// The option that asks for the model files' memory report (its leading sign is ignored when
// options are looked up).
extern const char* const dumpMemoryStatisticsCMDLine;

class GameMemoryUsage {
public:
    // Gathers nothing in this edition; true.
    static bool Startup();
    // Releases the statistics object; true.
    static bool Shutdown();
    // Deletes the statistics object; false when there is none (there never is in this edition).
    static bool Release();

private:
    static GameMemoryUsage* s_instance;
};

}  // namespace memtracker
