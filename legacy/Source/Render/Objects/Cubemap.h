// Cube-map textures of the legacy edition: six TGA faces uploaded as one cube texture, and the
// eye-space reflection set-up that samples one.
#pragma once

#include "Source/Render/Objects/Texture.h"

struct rndTable;

class Cubemap {
public:
    // A cube texture registered in "def" under a generated name (referenced), the faces read from
    // the files +X, -X, +Y, -Y, +Z, -Z; null, nothing left registered, when a face does not read.
    static Texture* createTexture(rndTable& table, const char** faceFiles);
    // Cube-map texturing on `unit` (0 to 3) and reflection-map generation of S, T and R, on or off.
    static void eyespaceRenderSetup(rndTable& table, unsigned long unit, Texture* texture, bool enable);
};
