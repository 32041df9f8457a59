// The textures of a scar definition, shared by the point and trail types: a diffuse texture
// "<folder>\<name>" with its "_GLOW", "_SPEC" and "_NORM" maps (the same name with the suffix
// before the extension; none when missing or when the name has no extension), and the rendering
// core's named textures that stand in for missing maps. A set holds one reference to each texture
// it found until release(). Game thread only.
#pragma once

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxTexture.h"

class Texture;

namespace BattleScarTextures {

// The named textures "default_zero", "default_normal" and "default_white".
struct Defaults {
    Defaults();
    dynHandle zero;
    dynHandle normal;
    dynHandle white;
};

struct Set {
    Texture* diffuse = nullptr;
    Texture* glow = nullptr;
    Texture* specular = nullptr;
    Texture* normal = nullptr;

    // False (nothing held) when the diffuse texture is not found.
    bool find(const char* name);
    void release();
    // Reads the diffuse texture again through the registry and sets its wrap modes.
    void reload(texWrap s, texWrap t, texWrap r);
    // Units 0 to 3: the diffuse texture or white, the glow and specular maps or zero, the normal
    // map or the flat normal.
    void bind(const Defaults& defaults) const;
};

// Gives back the reference and forgets the texture (null allowed).
void release(Texture*& texture);
// Binds the texture's handle, or `fallback` for none, to the unit.
void bind(const Texture* texture, dynHandle fallback, int unit);

}  // namespace BattleScarTextures
