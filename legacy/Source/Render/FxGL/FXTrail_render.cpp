// The trail renderer of this edition: each queued trail drawn through the renderer table as a
// ribbon or, far away, a line, its colour from head to tail along the trail's length in seconds.
#include "Source/Render/FxGL/FXTrailRenderer.h"

#include <algorithm>

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXStripKit.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace FXTrail {

namespace {

using FXStripKit::Put;

constexpr BooleanCap kCapCull = 3, kCapLineSmooth = 16;

// Reused from frame to frame: the ribbons' vertices (two a segment) and the lines' (one a segment).
std::vector<FatVertex> g_ribbon;
std::vector<FatVertex> g_line;

vector3 PositionOf(const FatVertex& v)
{
    return vector3(v.values[kFatPosition + 0], v.values[kFatPosition + 1], v.values[kFatPosition + 2]);
}

// Where the segments lie along the trail, newest first: T the newest time stamp, s one over the
// drawn span (the segments' span, at most the length). All segments at one time (a trail's first
// update) have no span: every u is 0 there, never a division by zero.
struct Along {
    float head = 0.0f;
    float scale = 0.0f;
    Along(const std::vector<Segment>& segments, float length)
    {
        head = segments.back().time;
        const float drawn = std::min(head - segments.front().time, length);
        scale = drawn > 0.0f ? 1.0f / drawn : 0.0f;
    }
    float U(const Segment& s) const { return (head - s.time) * scale; }
};

vector4 ColourAt(const Type& T, const Segment& s, float u)
{
    vector4 c = T.colourHead + (T.colourTail - T.colourHead) * u;
    c.w = 1.0f - s.fade;
    return c;
}

vector4 Grey(const Segment& s)
{
    const float a = 1.0f - s.fade;
    return vector4(a, a, a, a);
}

// A segment beyond the trail's length (u above 1) is pulled back along the way to the newer one,
// so that the trail ends exactly at its length: the factor (1 - u') / (u - u'); u becomes 1.
vector3 PulledBack(const vector3& p, const vector3& newer, float& u, float newerU)
{
    if (u <= 1.0f)
        return p;
    const float f = (1.0f - newerU) / (u - newerU);
    u = 1.0f;
    return newer + (p - newer) * f;
}

}  // namespace

Stats Renderer::m_stat;

Renderer::Renderer(const Type* type) : m_type(type)
{
    if (!type->texture.empty())
        FXLoadTexture(type->texture, type->blending, true, m_texture, m_shader);
    ++m_stat.renderers;
}

Renderer::~Renderer()
{
    delete m_shader;
    if (m_texture != nullptr && TextureRegistry::current() != nullptr)
        TextureRegistry::current()->releaseTexture(m_texture);
    --m_stat.renderers;
}

void Renderer::Begin()
{
    // Without a renderer the frame's view stands in for its model-view matrix.
    matrix4 M = FXGL::m_view;
    if (FXGL::m_gl != nullptr)
        FXGL::m_gl->getMatrix(M);
    m_back = FXStripKit::Axis(M, 2);
    m_eye = FXStripKit::Eye(M);
    m_queue.clear();
}

void Renderer::Queue(const std::vector<Segment>& segments, float length)
{
    m_queue.push_back(Queued{&segments, length});
}

void Renderer::End()
{
    if (m_queue.empty())
        return;
    if (FXGL::m_gl == nullptr) {
        m_queue.clear();
        return;
    }
    rndTable& gl = *FXGL::m_gl;
    const bool depthWrite = gl.getDepthWrite();
    gl.setDepthWrite(false);
    const bool culling = gl.getCap(kCapCull);
    gl.setCap(kCapCull, false);
    const bool lineSmooth = gl.getCap(kCapLineSmooth);
    gl.setCap(kCapLineSmooth, true);
    const float lineWidth = gl.getLineWidth();
    gl.setLineWidth(1.0f);
    const float lineDistance = m_type->lineDistance;
    for (const Queued& q : m_queue) {
        const std::vector<Segment>& segments = *q.segments;
        if (segments.size() < 2)
            continue;
        const bool line = lineDistance >= 0.0f &&
                          DistanceToLineSegmentSqr(m_eye, segments.front().position, segments.back().position) >=
                              lineDistance * lineDistance;
        if (line)
            RenderTrailLine(segments, q.length);
        else
            RenderTrail(segments, q.length);
    }
    gl.setDepthWrite(depthWrite);
    gl.setCap(kCapCull, culling);
    gl.setCap(kCapLineSmooth, lineSmooth);
    gl.setLineWidth(lineWidth);
    m_queue.clear();
}

void Renderer::Draw(PrimitiveType primitive, const std::vector<FatVertex>& vertices)
{
    // A type without a texture name has no binding to draw with.
    if (m_shader == nullptr || FXGL::m_gl == nullptr)
        return;
    m_shader->apply(0.0f);
    FXGL::m_gl->renderPrimitive(primitive, static_cast<int>(vertices.size()), vertices.data(), kFormat);
    ++m_stat.trails;
    m_stat.vertices += static_cast<int>(vertices.size());
}

void Renderer::RenderTrail(const std::vector<Segment>& segments, float length)
{
    if (segments.size() < 2)
        return;
    BuildRibbon(*m_type, segments, length, m_back, g_ribbon);
    Draw(triangleStripPrim, g_ribbon);
}

void Renderer::RenderTrailLine(const std::vector<Segment>& segments, float length)
{
    if (segments.size() < 2)
        return;
    BuildLine(*m_type, segments, length, g_line);
    Draw(lineStripPrim, g_line);
}

void Renderer::BuildRibbon(const Type& T, const std::vector<Segment>& segments, float length, const vector3& back,
                           std::vector<FatVertex>& out)
{
    const size_t n = segments.size();
    out.resize(2 * n);
    if (n == 0)
        return;
    const Along along(segments, length);
    float sign = 1.0f;
    vector3 previous(0.0f, 0.0f, 0.0f);
    float newerU = 0.0f;
    for (size_t step = 0; step < n; ++step) {
        const Segment& s = segments[n - 1 - step];
        vector3 side;
        if (T.billboard) {
            // Across the direction of travel (the segment keeps minus that direction), facing the
            // camera, normalised by the bit-level inverse square root with two Newton steps; a
            // side turning against the last one flips every side after it, so the ribbon never
            // twists.
            const vector3 c = cross(back, -s.back);
            const float squared = c.x * c.x + c.y * c.y + c.z * c.z;
            const vector3 unit = squared > 0.0f ? c * MathHelp::FastInvSqrt(squared) : vector3(0.0f, 0.0f, 0.0f);
            const bool previousSet = previous.x != 0.0f || previous.y != 0.0f || previous.z != 0.0f;
            if (previousSet && dot(previous, unit) < 0.0f)
                sign = -sign;
            previous = unit;
            side = unit * (s.halfWidth * sign);
        } else {
            side = s.side * s.halfWidth;
        }
        vector3 A = s.position + side;
        vector3 B = s.position - side;
        float u = along.U(s);
        if (step > 0 && u > 1.0f) {
            float uB = u;
            A = PulledBack(A, PositionOf(out[2 * (step - 1)]), u, newerU);
            B = PulledBack(B, PositionOf(out[2 * (step - 1) + 1]), uB, newerU);
        }
        newerU = u;
        const vector4 colour = T.blending == 2 ? Grey(s) : ColourAt(T, s, u);
        Put(out[2 * step], A, colour, u, 0.0f);
        Put(out[2 * step + 1], B, colour, u, 1.0f);
    }
}

void Renderer::BuildLine(const Type& T, const std::vector<Segment>& segments, float length,
                         std::vector<FatVertex>& out)
{
    const size_t n = segments.size();
    out.resize(n);
    if (n == 0)
        return;
    const Along along(segments, length);
    float newerU = 0.0f;
    for (size_t step = 0; step < n; ++step) {
        const Segment& s = segments[n - 1 - step];
        vector3 P = s.position;
        float u = along.U(s);
        if (step > 0 && u > 1.0f)
            P = PulledBack(P, PositionOf(out[step - 1]), u, newerU);
        newerU = u;
        const vector4 colour = T.blending == 2 || T.blending == 4 ? Grey(s) : ColourAt(T, s, u);
        Put(out[step], P, colour, u, 0.5f);
    }
}

}  // namespace FXTrail
