// What effect drawing binds: a texture (plain or animated) with its blending, wrap and filter
// settings. Blend types (the styles' "Blending" values): 1 alpha (srcAlpha, invSrcAlpha),
// 2 additive (one, one), 3 multiply (dstColor, zero), 4 additive alpha (srcAlpha, one); 0 and any
// other value none (one, zero). The same factors serve colour and alpha.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector2.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxTexture.h"

class Texture;
class TextureAnim;

struct FXBlendFactors {
    stateBlendOp source;
    stateBlendOp destination;
};

// The factors of a blend type.
FXBlendFactors FXBlendFor(int blendType);

class FXShader {
public:
    FXShader() = default;
    void setTexture(Texture* texture) { m_texture = texture; }
    void setTextureAnim(TextureAnim* animation) { m_animation = animation; }
    void setWrapMode(texWrap wrap) { m_wrap = wrap; }
    void setFilterMode(texFilter filter) { m_filter = filter; }
    void setBlend(stateBlendOp source, stateBlendOp destination);

    // The animation's frame count, else 1.
    unsigned long getNumTextures() const;
    Texture* getTexture(float t) const;
    Texture* getTexture(unsigned long i) const;
    // The four corners' texture coordinates; with a plain texture the full square (0, 1), (1, 1),
    // (1, 0), (0, 0); false with neither texture nor animation.
    bool getUV(float t, vector2 (&uv)[4]) const;
    bool getUV(unsigned long i, vector2 (&uv)[4]) const;

    void apply(float t);
    void apply(Texture* texture);
    // Binds the texture (when given) to unit 0 with the effect wrap and filter, then the state.
    void setCaps(Texture* texture);

    stateBlendOp sourceFactor() const { return m_state.blendOps[0]; }
    stateBlendOp destinationFactor() const { return m_state.blendOps[2]; }
    texWrap wrapMode() const { return m_wrap; }
    texFilter filterMode() const { return m_filter; }
    Texture* texture() const { return m_texture; }
    TextureAnim* textureAnim() const { return m_animation; }

    static void resetStats() { s_numApplies = 0; }
    static unsigned getNumApplies() { return s_numApplies; }

private:
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    contextState m_state;
    texWrap m_wrap = TWRAP_ClampEdge;
    texFilter m_filter = TFILT_Linear;
    static unsigned s_numApplies;
};
