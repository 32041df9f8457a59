// The gate renderer of this edition: windows and outlines through the renderer table.
#include "Source/Render/FxGL/FXHyperspaceRenderer.h"

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/rglTable.h"

namespace FXHyperspace {

namespace {

constexpr BooleanCap kGateCapCull = 3, kGateCapTexture2D = 8, kGateCapLineSmooth = 16, kGateCapPolygonOffset = 29;

// The windows of one batch, reused from frame to frame.
FatVertex g_windows[Renderer::kBatchQuads * 6];

// Position takes a fourth component of 1, so a matrix's translation moves the vertex as a point.
FatVertex GateVertex(const vector3& p, const vector4& c, float u, float v)
{
    FatVertex out{};
    out.values[kFatPosition + 0] = p.x;
    out.values[kFatPosition + 1] = p.y;
    out.values[kFatPosition + 2] = p.z;
    out.values[kFatPosition + 3] = 1.0f;
    out.values[kFatColour + 0] = c.x;
    out.values[kFatColour + 1] = c.y;
    out.values[kFatColour + 2] = c.z;
    out.values[kFatColour + 3] = c.w;
    out.values[kFatUV + 0] = u;
    out.values[kFatUV + 1] = v;
    return out;
}

// Draws the first quads * 6 vertices of g_windows, so a full batch of 64 sends 384. The texture is
// applied first because the draw uses whatever is bound at that moment.
void DrawWindows(FXShader* shader, Texture* texture, int quads)
{
    shader->apply(texture);
    FXGL::m_gl->renderPrimitive(trianglePrim, quads * 6, g_windows, Renderer::kTexturedFormat);
}

}  // namespace

Renderer::Renderer(const Type* type) : RendererTextures(type)
{
    // The window pass uses m_shader without testing it, so one must exist once construction ends,
    // even for a type with no window texture.
    if (m_shader == nullptr) {
        m_shader = new FXShader;
        const FXBlendFactors blend = FXBlendFor(type->blending);
        m_shader->setBlend(blend.source, blend.destination);
    }
}

void Renderer::End()
{
    // Records are dropped even when there is no renderer table, so they cannot pile up and appear
    // in a later frame. Both passes dereference the table unchecked and rely on this test.
    if (m_parms.empty() || FXGL::m_gl == nullptr) {
        m_parms.clear();
        return;
    }
    rndTable& gl = *FXGL::m_gl;
    // Each pass turns depth writing off for its own draws and then puts back the value it found,
    // which is the true set here; the caller's value returns only at the end.
    const bool depthWrite = gl.getDepthWrite();
    gl.setDepthWrite(true);
    const bool culling = gl.getCap(kGateCapCull);
    gl.setCap(kGateCapCull, false);
    const bool offset = gl.getCap(kGateCapPolygonOffset);
    gl.setCap(kGateCapPolygonOffset, true);
    gl.setPolygonOffset(-2.0f, -2.0f);
    RenderHyperspaceWindow();
    RenderHyperspaceOutline();
    gl.setCap(kGateCapPolygonOffset, offset);
    gl.setDepthWrite(depthWrite);
    gl.setCap(kGateCapCull, culling);
    m_parms.clear();
}

void Renderer::SetupQuad(const Parms& p, FatVertex (&out)[6])
{
    vector3 corner[6];
    float u[6], v[6];
    WindowCorners(p, corner, u, v);
    for (int i = 0; i < 6; ++i)
        out[i] = GateVertex(corner[i], p.colour, u[i], v[i]);
}

void Renderer::RenderOutline(FatVertex (&out)[6], const vector3& centre, const vector4& colour, const vector3& H,
                             const vector3& W, float uOffset, float uRepeat, bool textured)
{
    vector3 corner[6];
    float u[6];
    OutlineCorners(centre, H, W, uOffset, uRepeat, corner, u);
    // Every vertex has v at 0.5, so the outline samples along the middle of the edge texture and
    // only u changes round the loop.
    for (int i = 0; i < 6; ++i)
        out[i] = GateVertex(corner[i], colour, u[i], 0.5f);
    // Without a table the vertices are still filled in for the caller; only the draw is skipped.
    if (FXGL::m_gl != nullptr)
        FXGL::m_gl->renderPrimitive(lineLoopPrim, 6, out, textured ? kTexturedFormat : kPlainFormat);
}

void Renderer::RenderHyperspaceWindow()
{
    rndTable& gl = *FXGL::m_gl;
    const bool depthWrite = gl.getDepthWrite();
    gl.setDepthWrite(false);
    int quads = 0;
    Texture* previous = nullptr;
    for (const Parms& p : m_parms) {
        Texture* texture = m_shader->getTexture(p.time);
        // Flushes before the new quad is stored, so the write below stays inside the array: the
        // last slot is 6 * 63 + 5 = 383 of 384. With 65 gates on one texture, the 65th record
        // draws the first 64 and the call after the loop draws the one left.
        if (quads > 0 && (quads == kBatchQuads || (previous != nullptr && previous != texture))) {
            DrawWindows(m_shader, previous, quads);
            quads = 0;
        }
        FatVertex quad[6];
        SetupQuad(p, quad);
        for (int i = 0; i < 6; ++i)
            g_windows[6 * quads + i] = quad[i];
        ++quads;
        previous = texture;
    }
    if (quads > 0)
        DrawWindows(m_shader, previous, quads);
    gl.setDepthWrite(depthWrite);
}

void Renderer::RenderHyperspaceOutline()
{
    rndTable& gl = *FXGL::m_gl;
    const bool depthWrite = gl.getDepthWrite();
    const bool smooth = gl.getCap(kGateCapLineSmooth);
    const float lineWidth = gl.getLineWidth();
    const bool texturing = gl.getCap(kGateCapTexture2D);
    gl.setDepthWrite(false);
    gl.setCap(kGateCapLineSmooth, true);
    bool textured = false;
    if (m_edgeShader[0] != nullptr) {
        // A binding can exist and yield no texture; the outline then uses the plain format, though
        // the binding is still applied.
        textured = m_edgeShader[0]->getTexture(0.0f) != nullptr;
        m_edgeShader[0]->apply(0.0f);
    } else {
        // No edge binding: the windows' texture must not colour the plain outline.
        gl.setCap(kGateCapTexture2D, false);
    }
    for (const Parms& p : m_parms) {
        // Width is table state rather than vertex data, so each gate's loop needs its own draw.
        gl.setLineWidth(p.lineWidth);
        FatVertex loop[6];
        RenderOutline(loop, MathHelp::GetTranslation(p.matrix), p.edgeColour,
                      MathHelp::GetYAxis(p.matrix) * p.halfHeight, MathHelp::GetXAxis(p.matrix) * p.halfWidth,
                      p.edgeOffset[0], p.edgeRepeat[0], textured);
    }
    // The second edge texture is bound, but its pass draws no outline (its offset and repeat are
    // carried by the records all the same).
    if (m_edgeShader[1] != nullptr)
        m_edgeShader[1]->apply(0.0f);
    // Only the branch without a first edge binding switched this cap off, so only that case
    // restores it, after the second binding has been applied.
    if (m_edgeShader[0] == nullptr)
        gl.setCap(kGateCapTexture2D, texturing);
    gl.setCap(kGateCapLineSmooth, smooth);
    gl.setLineWidth(lineWidth);
    gl.setDepthWrite(depthWrite);
}

}  // namespace FXHyperspace
