// What one effect draw sets, straight through the renderer table: every draw sets texturing,
// blending, the texture unit's mode, wrap, filter and anisotropy again, so that an effect never
// inherits what the drawing before it left.
#include "Source/Render/FxGL/FXShader.h"

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"

namespace {

constexpr BooleanCap kShaderCapBlend = 6;
constexpr BooleanCap kShaderCapTexture0 = 8;

}  // namespace

FXBlendFactors FXBlendFor(int blendType)
{
    switch (blendType) {
    case 1: return {srcalphaBlend, invsrcalphaBlend};
    case 2: return {oneBlend, oneBlend};
    case 3: return {destcolourBlend, zeroBlend};
    case 4: return {srcalphaBlend, oneBlend};
    default: return {oneBlend, zeroBlend};
    }
}

void FXShader::setBlend(BlendFunc source, BlendFunc destination)
{
    m_state.sourceFactor = source;
    m_state.destinationFactor = destination;
}

void FXShader::setCaps(Texture* texture)
{
    ++s_numApplies;
    rndTable* table = FXGL::m_gl;
    if (table == nullptr)
        return;
    if (texture != nullptr) {
        table->setCap(kShaderCapTexture0, true);
        texture->bind();
    } else {
        table->setCap(kShaderCapTexture0, false);
    }
    table->setCap(kShaderCapBlend, true);
    table->setSrcBlend(m_state.sourceFactor);
    table->setDestBlend(m_state.destinationFactor);
    table->setTextureUnitMode(modulateMode);
    table->setTextureWrap(m_wrap, m_wrap, m_wrap);
    table->setTextureFilter(m_filter, m_filter);
    table->setTextureAnisotropy(0);
}
