// What one effect draw sets: the blend factors kept, and the texture, wrap, filter and state
// applied through the device layer.
#include "Source/Render/FxGL/FXShader.h"

#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"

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
    m_state.state.mask |= STATE_BlendOps;
    m_state.state.blendOps[0] = source;
    m_state.state.blendOps[1] = source;
    m_state.state.blendOps[2] = destination;
    m_state.state.blendOps[3] = destination;
}

void FXShader::setCaps(Texture* texture)
{
    ++s_numApplies;
    if (texture != nullptr) {
        GFX_texHandleBind(texture->getHandle(), 0);
        GFX_texHandleSetFXInfo(texture->getHandle(), m_wrap, m_filter);
    }
    GFX_globalSetState(&m_state.state, false);
}
