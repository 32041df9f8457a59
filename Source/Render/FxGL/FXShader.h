// What effect drawing binds: a texture (plain or animated) with its blending, wrap and filter
// settings. Blend types (the styles' "Blending" values): 1 alpha (srcAlpha, invSrcAlpha),
// 2 additive (one, one), 3 multiply (dstColor, zero), 4 additive alpha (srcAlpha, one); 0 and any
// other value none (one, zero). How the values are kept and applied is each edition's
// (FXShaderState.h, FXShader_state.cpp).
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector2.h"
#include "Source/Render/FxGL/FXShaderState.h"

class Texture;
class TextureAnim;

struct FXBlendFactors {
    FXBlendOp source;
    FXBlendOp destination;
};

// The factors of a blend type.
FXBlendFactors FXBlendFor(int blendType);

class FXShader {
public:
    FXShader() = default;
    void setTexture(Texture* texture) { m_texture = texture; }
    void setTextureAnim(TextureAnim* animation) { m_animation = animation; }
    void setWrapMode(FXTextureWrap wrap) { m_wrap = wrap; }
    void setFilterMode(FXTextureFilter filter) { m_filter = filter; }
    void setBlend(FXBlendOp source, FXBlendOp destination);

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
    // One effect draw's state: the texture (when given) with the binding's wrap and filter, and
    // the blend factors.
    void setCaps(Texture* texture);

    FXBlendOp sourceFactor() const { return m_state.source(); }
    FXBlendOp destinationFactor() const { return m_state.destination(); }
    FXTextureWrap wrapMode() const { return m_wrap; }
    FXTextureFilter filterMode() const { return m_filter; }
    Texture* texture() const { return m_texture; }
    TextureAnim* textureAnim() const { return m_animation; }

    static void resetStats() { s_numApplies = 0; }
    static unsigned getNumApplies() { return s_numApplies; }

private:
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    FXShaderState m_state;
    FXTextureWrap m_wrap = FXShaderValues::kWrapClampToEdge;
    FXTextureFilter m_filter = FXShaderValues::kFilterLinear;
    static unsigned s_numApplies;
};
