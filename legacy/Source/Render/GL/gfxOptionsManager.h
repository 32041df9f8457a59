// The legacy edition's graphics options: shadows, vertex buffer objects, the hyperspace and shadow
// render-texture sizes (from the command line) and the hyperspace quality, read by the ship
// renderer, the render textures and the vertex arrays. One instance from the game renderer's
// start-up to its shut-down; game thread only.
#pragma once

#include <cstdint>

struct rndTable;

class gfxOptionsManager {
public:
    // False, and the instance kept, when there is one; else makes it over the table.
    static bool startup(rndTable* table);
    // Deletes the instance; true.
    static bool shutdown();
    static gfxOptionsManager* instance() { return s_instance; }

    // n limited to 1 when n is 0 or the renderer has pbuffers and shadow buffers (not emulated) and
    // more than 2 texture units: true. Else shadows go off: false.
    bool setNumShadows(unsigned int n);
    // The graphics levels a player profile applies: the number of shadows (as setNumShadows keeps
    // it) and the simple hyperspace effect exactly when the hyperspace quality is 0.
    void applyProfileLevels(unsigned int shadows, int32_t hyperspaceQuality);
    void enableVSync(bool on);
    bool canHandleExtraLights() const { return extraLights != 0; }

    uint32_t numShadows = 0;
    uint8_t useVBO = 0;
    uint8_t extraLights = 1;
    uint32_t hyperspaceTiles = 4;
    float hyperspaceWidth = 512.0f, hyperspaceHeight = 512.0f;
    float shadowWidth = 2048.0f, shadowHeight = 2048.0f;
    uint8_t lowQualityHyperspace = 0;
    rndTable* gl = nullptr;

    static gfxOptionsManager* s_instance;

private:
    explicit gfxOptionsManager(rndTable* table);
};
