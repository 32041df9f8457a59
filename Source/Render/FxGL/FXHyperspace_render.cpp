// The gate renderer of this edition: the windows and outlines through the surface "fx_hyperspace".
#include "Source/Render/FxGL/FXHyperspaceRenderer.h"

#include <algorithm>

#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"

namespace FXHyperspace {

namespace {

// The gates go to the device through the bound surface.
class DeviceSink : public GateSink {
public:
    void Apply(FXShader* shader, Texture* texture) override { shader->apply(texture); }
    void Triangles(const FatVertex* vertices, int count) override
    {
        GFX_drawDynamicFat(PRIM_Triangles, vertices, count, nullptr, 0, Renderer::kFatLayout);
    }
    void LineLoop(const FatVertex* vertices, int count) override
    {
        GFX_drawDynamicFat(PRIM_LineLoop, vertices, count, nullptr, 0, Renderer::kFatLayout);
    }
};

FatVertex MakeVertex(const vector3& p, const vector4& c, float u, float v)
{
    // Zeroing the whole vertex first gives every field not set below a defined value, since the
    // full struct is handed to the sink.
    FatVertex out = {};
    out.pos[0] = p.x;
    out.pos[1] = p.y;
    out.pos[2] = p.z;
    out.pos[3] = 1.0f;
    out.rgba[0] = c.x;
    out.rgba[1] = c.y;
    out.rgba[2] = c.z;
    out.rgba[3] = c.w;
    out.uv[0][0] = u;
    out.uv[0][1] = v;
    return out;
}

}  // namespace

// Renderer --------------------------------------------------------------------------------------------

Renderer::Renderer(const Type* type) : RendererTextures(type)
{
    const dynHandle surface = GFX_surfLoad("fx_hyperspace", false);
    // If the load fails, no instance is made; End then draws nothing and the destructor has
    // nothing to destroy.
    if (surface.isValid())
        m_surface = GFX_surfInstanceCreate(surface);
}

Renderer::~Renderer()
{
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
}

void Renderer::End()
{
    if (m_parms.empty())
        return;
    if (m_surface.isValid() && GFX_surfInstanceBind(m_surface)) {
        DeviceSink sink;
        // The search starts from layer 0 and stops at the first result that is not above 0, so the
        // gates are drawn once in full for each layer returned.
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0))
            Draw(sink);
    }
    // The list is emptied even when the surface did not bind; otherwise these gates would be drawn
    // again, along with the new ones, at the next End.
    m_parms.clear();
}

void Renderer::Draw(GateSink& sink)
{
    DrawWindows(sink);
    DrawOutlines(sink, 0);
    DrawOutlines(sink, 1);
}

void Renderer::WindowQuad(const Parms& p, FatVertex (&out)[6])
{
    vector3 corner[6];
    float u[6], v[6];
    WindowCorners(p, corner, u, v);
    for (int i = 0; i < 6; ++i)
        out[i] = MakeVertex(corner[i], p.colour, u[i], v[i]);
}

void Renderer::Outline(const Parms& p, float o, float r, FatVertex (&out)[6])
{
    vector3 corner[6];
    float u[6];
    OutlineCorners(MathHelp::GetTranslation(p.matrix), MathHelp::GetYAxis(p.matrix) * p.halfHeight,
                   MathHelp::GetXAxis(p.matrix) * p.halfWidth, o, r, corner, u);
    // The six points form one closed loop around the gate. Only u varies along it; v stays at 0.5,
    // the middle of the texture's height.
    for (int i = 0; i < 6; ++i)
        out[i] = MakeVertex(corner[i], p.edgeColour, u[i], 0.5f);
}

void Renderer::DrawWindows(GateSink& sink)
{
    // A type without a window texture (none named, or none found) draws no windows.
    if (m_shader == nullptr)
        return;
    // The buffer is static, so all renderers share it. Nothing in it carries over between calls,
    // because quads starts at 0 each time.
    static FatVertex batch[kBatchQuads * 6];
    int quads = 0;
    Texture* previous = nullptr;
    for (const Parms& p : m_parms) {
        Texture* texture = m_shader->getTexture(p.time);
        if (texture == nullptr)
            continue;
        // A batch is drawn when it is full or when the texture changes, as one draw can use only
        // one texture. Gates with textures A, A, B give 12 vertices with A, then 6 with B.
        if (quads > 0 && (quads == kBatchQuads || (previous != nullptr && previous != texture))) {
            sink.Apply(m_shader, previous);
            sink.Triangles(batch, 6 * quads);
            quads = 0;
        }
        FatVertex quad[6];
        WindowQuad(p, quad);
        std::copy(quad, quad + 6, batch + 6 * quads);
        ++quads;
        previous = texture;
    }
    // The last batch has no following gate to trigger its draw, so it is sent here.
    if (quads > 0) {
        sink.Apply(m_shader, previous);
        sink.Triangles(batch, 6 * quads);
    }
}

void Renderer::DrawOutlines(GateSink& sink, int pass)
{
    // An outline without its texture (none named, or none found) is not drawn.
    FXShader* shader = m_edgeShader[pass];
    if (shader == nullptr || shader->texture() == nullptr)
        return;
    // Applied once for the whole pass, since every gate's outline samples the texture at time 0.
    // Each gate still needs its own draw, because a line loop closes on itself.
    sink.Apply(shader, shader->getTexture(0.0f));
    for (const Parms& p : m_parms) {
        FatVertex loop[6];
        Outline(p, p.edgeOffset[pass], p.edgeRepeat[pass], loop);
        sink.LineLoop(loop, 6);
    }
}

}  // namespace FXHyperspace
