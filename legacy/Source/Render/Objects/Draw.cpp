/*
 * Provides one shared helper for flat drawing. begin2D saves the projection, the modelview matrix
 * and three capabilities, then sets an orthographic projection and applies the helper's own
 * material; end2D puts the matrices and capabilities back. The two must be paired: there is one
 * set of saved values, so a second begin2D before end2D is refused. rectOutline does not need the
 * pair and draws in whatever space is current.
 */
#include "Source/Render/Objects/Draw.h"

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Material.h"

Draw* Draw::s_instance = nullptr;

namespace {
constexpr BooleanCap k2DOffCaps[3] = {1, 3, 4};
constexpr unsigned int kOutlineMask = kVertexPosition2 | kVertexColour;
}  // namespace

Draw* Draw::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new Draw;
    return s_instance;
}

Draw::Draw() : m_material(Material::create()) {}

Draw::~Draw()
{
    if (m_material != nullptr)
        m_material->release();
}

bool Draw::release()
{
    // Cleared before the delete, so the next getInstance makes a new helper instead of returning a
    // dead pointer.
    if (s_instance == this)
        s_instance = nullptr;
    delete this;
    return true;
}

void Draw_releaseInstance()
{
    if (Draw::s_instance != nullptr)
        Draw::s_instance->release();
}

bool Draw::begin2D(vector4* rect)
{
    rndTable* gl = Core::m_gl;
    if (m_in2D || gl == nullptr)
        return false;
    m_in2D = 1;
    const MatrixMode previous = gl->setMatrixMode(projectionMatrix);
    gl->getMatrix(m_savedProjection);
    gl->setIdentity();
    // Without a rectangle the space runs from 0 to 1 both ways, so x 0.5 is the middle.
    if (rect != nullptr)
        gl->multOrthographic2D(rect->x, rect->y, rect->z, rect->w);
    else
        gl->multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    m_rect = rect;
    gl->setMatrixMode(modelviewMatrix);
    gl->pushMatrix();
    gl->setIdentity();
    gl->setMatrixMode(previous);
    m_material->apply();
    // Done after the material is applied, so these three end up off whatever it set; the states
    // saved are the ones in force after it.
    for (int i = 0; i < 3; ++i)
        m_savedCaps[i] = gl->setCap(k2DOffCaps[i], false) ? 1 : 0;
    return true;
}

bool Draw::end2D()
{
    rndTable* gl = Core::m_gl;
    if (!m_in2D || gl == nullptr)
        return false;
    const MatrixMode previous = gl->setMatrixMode(projectionMatrix);
    gl->setMatrix(m_savedProjection);
    gl->setMatrixMode(modelviewMatrix);
    gl->popMatrix();
    gl->setMatrixMode(previous);
    for (int i = 0; i < 3; ++i)
        gl->setCap(k2DOffCaps[i], m_savedCaps[i] != 0);
    m_rect = nullptr;
    m_in2D = 0;
    return true;
}

void Draw::rectOutline(float x, float y, float w, float h, const vector4& colour, float width)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    FatVertex v[4] = {};
    // The corners go round the rectangle in order, so the line loop closes without crossing
    // itself.
    const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 4; ++i) {
        v[i].values[kFatPosition] = corners[i][0];
        v[i].values[kFatPosition + 1] = corners[i][1];
        v[i].values[kFatColour] = colour.x;
        v[i].values[kFatColour + 1] = colour.y;
        v[i].values[kFatColour + 2] = colour.z;
        v[i].values[kFatColour + 3] = colour.w;
    }
    const float previous = gl->getLineWidth();
    gl->setLineWidth(width);
    gl->renderPrimitive(lineLoopPrim, 4, v, kOutlineMask);
    gl->setLineWidth(previous);
}
