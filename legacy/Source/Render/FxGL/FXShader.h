// What effect drawing binds: a texture (plain or animated) with its blending, wrap and filter
// settings, set straight through the renderer table for every draw. Blend types (the styles'
// "Blending" values): 1 alpha (source alpha, one minus source alpha), 2 additive (one, one),
// 3 multiply (destination colour, zero), 4 additive alpha (source alpha, one); 0 and any other
// value none (one, zero).
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector2.h"
#include "Source/Render/GL/rglTypes.h"

class Texture;
class TextureAnim;

struct FXBlendFactors {
    BlendFunc source;
    BlendFunc destination;
};

// The factors of a blend type.
FXBlendFactors FXBlendFor(int blendType);

class FXShader {
public:
    FXShader() = default;
    void setTexture(Texture* texture) { m_texture = texture; }
    void setTextureAnim(TextureAnim* animation) { m_animation = animation; }
    void setWrapMode(TextureWrap wrap);
    void setFilterMode(TextureFilter filter);
    void setBlend(BlendFunc source, BlendFunc destination);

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
    // One effect draw's renderer state: texturing of unit 0 on with the texture bound (off
    // without one), blending on with the binding's factors, modulate, the wrap in all three
    // directions, the filter both ways and no anisotropy.
    void setCaps(Texture* texture);

    BlendFunc sourceFactor() const { return m_source; }
    BlendFunc destinationFactor() const { return m_destination; }
    TextureWrap wrapMode() const { return m_wrap; }
    TextureFilter filterMode() const { return m_filter; }
    Texture* texture() const { return m_texture; }
    TextureAnim* textureAnim() const { return m_animation; }

    static void resetStats() { s_numApplies = 0; }
    static unsigned getNumApplies() { return s_numApplies; }

private:
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    BlendFunc m_source = oneBlend;
    BlendFunc m_destination = zeroBlend;
    TextureWrap m_wrap = clampToEdgeWrap;
    TextureFilter m_filter = linearFilter;
    static unsigned s_numApplies;
};
