// The beam renderer of this edition: records built per beam and drawn through the renderer table as
// triangle strips (ribbons) or line strips (far beams).
#include "Source/Render/FxGL/FXBeamRenderer.h"

#include <cmath>

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXRandom.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXStripKit.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace FXBeam {

namespace {

using FXStripKit::Put;

constexpr BooleanCap kCapSmoothShading = 5, kCapLineSmooth = 16;

vector3 Normalised(const vector3& v)
{
    const float l = v.length();
    return l > 0.0f ? v / l : vector3(0.0f, 0.0f, 1.0f);
}

// The mid point of A and B moved by the noise: one draw for each axis, x, y, z.
vector3 Jittered(const vector3& A, const vector3& B, float noise)
{
    vector3 M = (A + B) * 0.5f;
    if (noise != 0.0f) {
        M.x += (FXRandomUnit() - 0.5f) * 2.0f * noise;
        M.y += (FXRandomUnit() - 0.5f) * 2.0f * noise;
        M.z += (FXRandomUnit() - 0.5f) * 2.0f * noise;
    }
    return M;
}

// The bend at t: the arc weighed by 1 - (2t - 1)^2, nothing at the ends and all of it half way.
vector3 Bent(const vector3& M, const Coords& c, float t)
{
    const float L = 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
    return M + c.arc * L;
}

// The colour at t: from the fade share of the length on, its alpha falls linearly to 0 at the end.
vector4 Faded(const Coords& c, float t)
{
    vector4 colour = c.colour;
    if (t > c.fade)
        colour.w *= 1.0f - (t - c.fade) / (1.0f - c.fade);
    return colour;
}

}  // namespace

Stats Renderer::s_stat;

void BeamCoords(FatVertex* vertices, int first, int last, const vector3& A, const vector3& B, const Coords& c,
                float noise, float t, float h)
{
    if (last - first <= 1)
        return;
    const vector3 M = Jittered(A, B, noise);
    const int middle = first + (last - first) / 2;
    BeamCoords(vertices, first, middle, A, M, c, noise / 2.0f, t - h / 2.0f, h / 2.0f);
    const vector3 P = Bent(M, c, t);
    const vector4 colour = Faded(c, t);
    const float u = c.uRepeat * t * c.uSpan + c.u0;
    Put(vertices[2 * middle], P + c.side, colour, u, c.vTop);
    Put(vertices[2 * middle + 1], P - c.side, colour, u, c.vBottom);
    BeamCoords(vertices, middle, last, M, B, c, noise / 2.0f, t + h / 2.0f, h / 2.0f);
}

void BeamCoordsLine(FatVertex* vertices, int first, int last, const vector3& A, const vector3& B, const Coords& c,
                    float noise, float t, float h)
{
    if (last - first <= 1)
        return;
    const vector3 M = Jittered(A, B, noise);
    const int middle = first + (last - first) / 2;
    BeamCoordsLine(vertices, first, middle, A, M, c, noise / 2.0f, t - h / 2.0f, h / 2.0f);
    const float v = (c.vTop - c.vBottom) / 2.0f + c.vBottom;
    Put(vertices[middle], Bent(M, c, t), Faded(c, t), c.uRepeat * t * c.uSpan + c.u0, v);
    BeamCoordsLine(vertices, middle, last, M, B, c, noise / 2.0f, t + h / 2.0f, h / 2.0f);
}

void Type::RenderStat()
{
    Renderer::s_stat.beams = 0;
    Renderer::s_stat.segments = 0;
}

void Obj::Display(float)
{
    // The fade the manager hands over is not read: a beam fades by its own fade share.
    if (!IsVisible() || elapsed == 0.0f)
        return;
    if (Renderer* renderer = beam().GetRenderer())
        renderer->Queue(*this);
}

Renderer::Renderer(const Type* type) : m_type(type)
{
    if (!type->texture.empty()) {
        if (TextureRegistry::extensionOf(type->texture.c_str()) == ".anim")
            FXLoadTextureAnim(type->texture, type->blending, true, m_animation, m_shader);
        else
            FXLoadTexture(type->texture, type->blending, true, m_texture, m_shader);
    }
    ++s_stat.renderers;
}

Renderer::~Renderer()
{
    if (m_texture != nullptr && TextureRegistry::current() != nullptr)
        TextureRegistry::current()->releaseTexture(m_texture);
    delete m_animation;
    delete m_shader;
    --s_stat.renderers;
}

void Renderer::Begin()
{
    // Without a renderer the frame's view stands in for its model-view matrix.
    matrix4 M = FXGL::m_view;
    if (FXGL::m_gl != nullptr)
        FXGL::m_gl->getMatrix(M);
    m_right = FXStripKit::Axis(M, 0);
    m_up = FXStripKit::Axis(M, 1);
    m_back = FXStripKit::Axis(M, 2);
    m_eye = FXStripKit::Eye(M);
    m_records.clear();
}

void Renderer::Queue(const Obj& beam)
{
    const State s = beam.Evaluate();
    Display(beam, beam.elapsed, s.colour, s.width, s.length, s.noise, s.segments, s.uOffset, s.uRepeat, s.arc,
            s.offset, beam.fadePosition);
}

void Renderer::Display(const Obj& beam, float time, const vector4& colour, float width, float length, float noise,
                       int segments, float uOffset, float uRepeat, const vector3& arc, const vector3& offset,
                       float fade)
{
    // A type without a texture name has no binding to draw with.
    if (m_shader == nullptr || beam.scale == 0.0f || beam.length == 0.0f)
        return;
    const int n = segments < 1 ? 1 : (segments > (Record::kMaxVertices - 2) / 2 ? (Record::kMaxVertices - 2) / 2
                                                                                  : segments);
    const vector3 S = beam.Origin(offset);
    const vector3 V = Normalised(S - m_eye);
    const vector3 Z = beam.transform.GetRow(2);
    const vector3 W = Normalised(cross(Z, V)) * (width * beam.scale * 0.5f);
    const vector3 E = S + Z * (beam.length * length);
    const float lineDistance = m_type->lineDistance;
    const bool line =
        lineDistance >= 0.0f && DistanceToLineSegmentSqr(m_eye, S, E) >= lineDistance * lineDistance;

    // The full square when the binding has no frames to give (a texture that did not load).
    vector2 uv[4] = {vector2(0.0f, 1.0f), vector2(1.0f, 1.0f), vector2(1.0f, 0.0f), vector2(0.0f, 0.0f)};
    m_shader->getUV(time, uv);
    Coords c;
    c.side = W;
    c.colour = colour;
    c.uRepeat = uRepeat;
    c.arc = arc;
    c.u0 = uv[0].x - uOffset;
    c.uSpan = uv[1].x - uv[0].x;
    c.vTop = uv[0].y;
    c.vBottom = uv[2].y;
    c.fade = fade;
    const float endAlpha = fade < 1.0f ? 0.0f : 1.0f;
    vector4 endColour = colour;
    endColour.w *= endAlpha;
    const float uEnd = c.uSpan * uRepeat + c.u0;

    m_records.emplace_back();
    Record& r = m_records.back();
    r.time = time;
    r.line = line;
    if (line) {
        const float v = (c.vTop - c.vBottom) / 2.0f + c.vBottom;
        Put(r.vertices[0], S, colour, c.u0, v);
        Put(r.vertices[n], E, endColour, uEnd, v);
        BeamCoordsLine(r.vertices, 0, n, S, E, c, noise, 0.5f, 0.5f);
        r.count = n + 1;
        s_stat.segments += n;
    } else {
        Put(r.vertices[0], S + W, colour, c.u0, c.vTop);
        Put(r.vertices[1], S - W, colour, c.u0, c.vBottom);
        Put(r.vertices[2 * n], E + W, endColour, uEnd, c.vTop);
        Put(r.vertices[2 * n + 1], E - W, endColour, uEnd, c.vBottom);
        BeamCoords(r.vertices, 0, n, S, E, c, noise, 0.5f, 0.5f);
        r.count = 2 * n + 2;
        s_stat.segments += 2 * n;
    }
    ++s_stat.beams;
}

void Renderer::End()
{
    if (m_records.empty())
        return;
    if (FXGL::m_gl == nullptr) {
        m_records.clear();
        return;
    }
    rndTable& gl = *FXGL::m_gl;
    const bool depthWrite = gl.getDepthWrite();
    gl.setDepthWrite(false);
    const bool lineSmooth = gl.getCap(kCapLineSmooth);
    const bool smoothShading = gl.getCap(kCapSmoothShading);
    gl.setCap(kCapLineSmooth, true);
    gl.setCap(kCapSmoothShading, true);
    const float lineWidth = gl.getLineWidth();
    gl.setLineWidth(1.0f);
    for (const Record& r : m_records) {
        m_shader->apply(r.time);
        gl.renderPrimitive(r.line ? lineStripPrim : triangleStripPrim, r.count, r.vertices, kFormat);
    }
    gl.setDepthWrite(depthWrite);
    gl.setCap(kCapLineSmooth, lineSmooth);
    gl.setCap(kCapSmoothShading, smoothShading);
    gl.setLineWidth(lineWidth);
    m_records.clear();
}

}  // namespace FXBeam
