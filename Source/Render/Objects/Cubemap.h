// Cube-map textures built from six DDS images (a sky's faces).
#pragma once

class Texture;

class Cubemap {
public:
    // A new cube-map texture registered in the space "def" under a generated name, with a
    // reference held for the caller, from the six face files in the order +X, -X, +Y, -Y, +Z, -Z
    // (each read as DDS whatever its extension; all its levels uploaded). Null, with nothing left
    // registered, when any face is missing or not a DDS image the engine reads.
    static Texture* createTexture(const char** names);
};
