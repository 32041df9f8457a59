// The generated textures of the legacy renderer: a normalisation cube map (each texel the unit
// direction through it, as bytes c x 127 + 128), a pass-through 3D map (each texel its own
// coordinates) and a white 1 x 1 texture (what texture parameters fall back to). The cube map and
// the 3D map exist only when the renderer can use them. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Render/Objects/Texture.h"

struct rndTable;

enum GeneratedTextures : uint32_t { normalCubeMapTexture = 0, passThrough3DTexture = 1, whiteTexture = 2 };

class MiscTextureManager {
public:
    static MiscTextureManager* m_instance;

    // False when there is one already.
    static bool startup();
    // Releases the three textures and deletes the instance; false when there is none.
    static bool shutdown();
    // Keeps the table and makes the cube map, the 3D map and the white texture in that order.
    bool initialize(rndTable* table);
    // Null outside 0 to 2 and for a texture not made.
    Texture* getGeneratedTexture(GeneratedTextures which);

    // The bytes of a cube face of size x size (R, G, B per texel, rows from r 0), face 0 to 5 for
    // +X, -X, +Y, -Y, +Z, -Z; and of the 3D map (x fastest).
    static void normalCubeFace(int face, int size, uint8_t* out);
    static void passThroughTexels(int size, uint8_t* out);

private:
    rndTable* m_gl = nullptr;
    Texture* m_textures[3] = {nullptr, nullptr, nullptr};
};
