/*
 * Chooses the texture and corner coordinates for a time or a frame number, asking the animation
 * first and otherwise giving the plain texture whatever the number. Both forms of apply end in
 * setCaps.
 */
#include "Source/Render/FxGL/FXShader.h"

#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"

unsigned FXShader::s_numApplies = 0;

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
    // With no texture the test stops before FullSquare, leaving uv unwritten, so callers must
    // check the result before reading it.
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
