// The legacy edition's drawing of text through the core's renderer table: the 2D projection over
// the drawing area, the render states of text (each put back by setAll(false)), plain text
// justified with its shadow first, and labels inside their clip rectangles.
#include "Source/Render/Objects/FontSystem.h"

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"

namespace {

// Renderer capabilities and values text is drawn with.
constexpr unsigned int kCapDepthTest = 1, kCapCull = 3, kCapLighting = 4, kCapBlend = 6, kCapTexture2D = 8;
constexpr unsigned int kSrcAlpha = 772, kInvSrcAlpha = 773, kModulate = 1281;

}  // namespace

void FontSystem::setProjection(bool on)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    gl->setMatrixMode(projectionMatrix);
    if (on) {
        gl->getMatrix(m_savedProjection);
        gl->setIdentity();
        const vector4* rect = Draw::getInstance()->rect();
        if (rect != nullptr)
            gl->multOrthographic2D(rect->x, rect->y, rect->z, rect->w);
        else
            gl->multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl->setMatrixMode(modelviewMatrix);
        gl->pushMatrix();
        gl->setIdentity();
    } else {
        gl->setMatrix(m_savedProjection);
        gl->setMatrixMode(modelviewMatrix);
        gl->popMatrix();
    }
}

void FontSystem::setAll(bool on)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    setProjection(on);
    if (on) {
        m_states.blend = gl->setCap(kCapBlend, true);
        m_states.srcBlend = gl->getSrcBlend();
        m_states.destBlend = gl->getDestBlend();
        gl->setSrcBlend(kSrcAlpha);
        gl->setDestBlend(kInvSrcAlpha);
        m_states.depthTest = gl->setCap(kCapDepthTest, false);
        m_states.cull = gl->setCap(kCapCull, false);
        m_states.lighting = gl->setCap(kCapLighting, false);
        // Glyph pages are bound on unit 0: texturing is switched there.
        gl->setTextureUnit(0);
        m_states.texture = gl->setCap(kCapTexture2D, true);
        m_states.unitMode = gl->getTextureUnitMode();
        gl->setTextureUnitMode(kModulate);
    } else {
        gl->setCap(kCapBlend, m_states.blend);
        gl->setSrcBlend(m_states.srcBlend);
        gl->setDestBlend(m_states.destBlend);
        gl->setCap(kCapDepthTest, m_states.depthTest);
        gl->setCap(kCapCull, m_states.cull);
        gl->setCap(kCapLighting, m_states.lighting);
        gl->setTextureUnit(0);
        gl->setCap(kCapTexture2D, m_states.texture);
        gl->setTextureUnitMode(m_states.unitMode);
    }
}

void FontSystem::print(float x, float y, const wchar_t* text)
{
    if (m_typeface == nullptr || text == nullptr)
        return;
    ++m_printCount;
    x = justify(x, text);
    if (m_dropShadow)
        m_typeface->print(Core::m_gl, x + m_shadowDx, y + m_shadowDy, shadowColour(), text, kPlainCount);
    m_typeface->print(Core::m_gl, x, y, m_colour, text, kPlainCount);
}

void FontSystem::print(unsigned long id)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    l->clip.ClipBegin();
    if (l->dropShadow)
        l->shadow.print(Core::m_gl);
    l->text.print(Core::m_gl);
    l->clip.ClipEnd();
}
