// The renderer's generated textures: a normal cube map, a pass-through 3D map and a white 1 × 1
// texture (the one that texture parameters fall back to). Only the white texture is made here.
#pragma once

#include "Source/Render/Objects/Texture.h"

struct rndTable;

enum GeneratedTextures : uint32_t { normalCubeMapTexture = 0, passThrough3DTexture = 1, whiteTexture = 2 };

// stand-in: qv_rendercore_prevel
class MiscTextureManager {
public:
    static MiscTextureManager* m_instance;

    static bool startup();
    static bool shutdown();
    // Uploads the white texel through the table (its texture name stays 0 without one).
    bool initialize(rndTable* table);
    // The white texture for 2; null for any other value.
    Texture* getGeneratedTexture(GeneratedTextures which);

private:
    Texture m_white{0, texture2DTarget};
};
