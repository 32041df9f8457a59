#include "Source/Render/FxGL/FXShader.h"

#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"

unsigned FXShader::s_numApplies = 0;

FXBlendFactors FXBlendFor(int blendType)
{
    switch (blendType) {
    case 1: return {BLEND_SrcAlpha, BLEND_InvSrcAlpha};
    case 2: return {BLEND_One, BLEND_One};
    case 3: return {BLEND_DstColor, BLEND_Zero};
    case 4: return {BLEND_SrcAlpha, BLEND_One};
    default: return {BLEND_One, BLEND_Zero};
    }
}

void FXShader::setBlend(stateBlendOp source, stateBlendOp destination)
{
    m_state.mask |= STATE_BlendOps;
    m_state.blendOps[0] = source;
    m_state.blendOps[1] = source;
    m_state.blendOps[2] = destination;
    m_state.blendOps[3] = destination;
}

unsigned long FXShader::getNumTextures() const { return m_animation != nullptr ? m_animation->getNumTextures() : 1; }

Texture* FXShader::getTexture(float t) const { return m_animation != nullptr ? m_animation->getTexture(t) : m_texture; }

Texture* FXShader::getTexture(unsigned long i) const
{
    return m_animation != nullptr ? m_animation->getTexture(i) : m_texture;
}

namespace {

bool FullSquare(vector2 (&uv)[4])
{
    uv[0] = vector2(0.0f, 1.0f);
    uv[1] = vector2(1.0f, 1.0f);
    uv[2] = vector2(1.0f, 0.0f);
    uv[3] = vector2(0.0f, 0.0f);
    return true;
}

}  // namespace

bool FXShader::getUV(float t, vector2 (&uv)[4]) const
{
    if (m_animation != nullptr)
        return m_animation->getUV(t, uv);
    return m_texture != nullptr && FullSquare(uv);
}

bool FXShader::getUV(unsigned long i, vector2 (&uv)[4]) const
{
    if (m_animation != nullptr)
        return m_animation->getUV(i, uv);
    return m_texture != nullptr && FullSquare(uv);
}

void FXShader::apply(float t) { setCaps(getTexture(t)); }

void FXShader::apply(Texture* texture) { setCaps(texture); }

void FXShader::setCaps(Texture* texture)
{
    ++s_numApplies;
    if (texture != nullptr) {
        GFX_texHandleBind(texture->getHandle(), 0);
        GFX_texHandleSetFXInfo(texture->getHandle(), m_wrap, m_filter);
    }
    GFX_globalSetState(&m_state, false);
}
