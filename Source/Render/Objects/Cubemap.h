// Cube-map textures built from six DDS images (a sky's faces).
#pragma once

#include <utility>
#include <vector>

#include "Source/Render/GL/gfxTexture.h"

class Texture;

class Cubemap {
public:
    // A new cube-map texture registered in the space "def" under a generated name, with a
    // reference held for the caller, from the six face files in the order +X, -X, +Y, -Y, +Z, -Z
    // (each read as DDS whatever its extension; all its levels uploaded). Null, with nothing left
    // registered, when any face is missing, not a DDS image the engine reads, or not square (a
    // cube face the device cannot take).
    static Texture* createTexture(const char** names);
    // The sizes of a face's `count` levels from w x h: each side halved while above its smallest
    // (4 for the block formats DXT1, DXT3, DXT5, else 1), then kept at that.
    static std::vector<std::pair<int, int>> levelSizes(texFormat format, int w, int h, int count);
};
