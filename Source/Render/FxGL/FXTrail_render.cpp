// The trail renderer: each queued trail drawn as one strip through the surface "fx_trail_basic".
#include "Source/Render/FxGL/FXTrail.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace FXTrail {

namespace {

// The strips go to the device through the bound surface.
class DeviceSink : public StripSink {
public:
    void Strip(const Vertex* vertices, int count) override
    {
        // The count is in vertices, not floats. The cast relies on Vertex being twelve packed
        // floats in the order that the raw layout describes.
        GFX_drawDynamicRaw(PRIM_TriangleStrip, reinterpret_cast<const float*>(vertices), count, nullptr, 0,
                           Renderer::kRawLayout);
    }
};

}  // namespace

// Renderer --------------------------------------------------------------------------------------------

Renderer::Renderer(const Type* type) : m_type(type)
{
    // Without a texture name m_shader stays null. With a name that is not found there is still a
    // shader, but one without a texture, which is why Draw tests both.
    if (!type->texture.empty())
        FXLoadTexture(type->texture, type->blending, true, m_texture, m_shader);
    const dynHandle surface = GFX_surfLoad("fx_trail_basic", false);
    if (surface.isValid())
        m_surface = GFX_surfInstanceCreate(surface);
}

Renderer::~Renderer()
{
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
    // The shader was given the texture, so it goes first. The registry may already be gone when
    // the renderer is destroyed, hence the test for it.
    delete m_shader;
    if (m_texture != nullptr && TextureRegistry::current() != nullptr)
        TextureRegistry::current()->releaseTexture(m_texture);
}

void Renderer::Begin()
{
    const matrix4& V = FXGL::m_view;
    // One viewing axis, read from the view matrix, serves every point of every trail, so
    // billboards turn to the view direction and not to the camera's position.
    m_view = MathHelp::FastNormalise(vector3(V.m[2], V.m[6], V.m[10]), vector3(0.0f, 0.0f, 1.0f));
    m_queue.clear();
}

void Renderer::Queue(const std::vector<Segment>& segments, float length)
{
    if (segments.size() >= 2)
        m_queue.push_back(Queued{&segments, length});
}

void Renderer::End()
{
    if (!m_queue.empty() && m_surface.isValid() && GFX_surfInstanceBind(m_surface)) {
        DeviceSink sink;
        // The whole queue is drawn once per surface layer, so the strip count rises per layer too:
        // three trails over two layers count as six.
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0))
            Draw(sink);
    }
    // Cleared even when nothing could be drawn: the queue holds pointers into the trails, which
    // may change or die after this.
    m_queue.clear();
}

void Renderer::Draw(StripSink& sink)
{
    // A type without a texture (none named, or none found) draws nothing.
    if (m_shader == nullptr || m_shader->texture() == nullptr)
        return;
    // Kept between calls to reuse its memory; it is shared by all renderers, so Draw must not run
    // on two threads at once.
    static std::vector<Vertex> vertices;
    const float alphaSource = m_shader->sourceFactor() == BLEND_SrcAlpha ? 1.0f : 0.0f;
    const float destination = m_shader->destinationFactor() != BLEND_Zero ? 1.0f : 0.0f;
    for (const Queued& q : m_queue) {
        if (q.segments->size() < 2)
            continue;
        BuildStrip(*m_type, *q.segments, q.length, m_view, alphaSource, destination, vertices);
        m_shader->apply(0.0f);
        sink.Strip(vertices.data(), static_cast<int>(vertices.size()));
        ++m_stripsDrawn;
    }
}

void Renderer::BuildStrip(const Type& T, const std::vector<Segment>& segments, float length,
                          const vector3& viewDirection, float alphaSource, float destination, std::vector<Vertex>& out)
{
    const size_t n = segments.size();
    out.resize(2 * n);
    if (n == 0)
        return;
    const float headTime = segments.back().time;
    const float span = headTime - segments.front().time;
    // A young trail spreads its colours over what it has: with 0.5 s of samples and a length of 2,
    // the tail colour is reached at 0.5 s.
    const float drawn = std::min(span, length);
    // All samples at one time (the first update): no area, the head's colour throughout.
    const float k = drawn > 0.0f ? 1.0f / drawn : 0.0f;
    float sign = 1.0f;
    vector3 previousSide(0.0f, 0.0f, 0.0f);
    float previousG = 0.0f;
    for (size_t step = 0; step < n; ++step) {
        const Segment& s = segments[n - 1 - step];
        vector3 side;
        if (T.billboard) {
            // The side is perpendicular to both the view and the movement. Movement straight along
            // the view gives no such direction, and the ribbon then narrows to nothing at that
            // sample.
            const vector3 c = cross(viewDirection, s.back);
            const vector3 unsignedSide = MathHelp::FastNormalise(c, vector3(0.0f, 0.0f, 0.0f)) * s.halfWidth;
            const bool previousSet = previousSide.x != 0.0f || previousSide.y != 0.0f || previousSide.z != 0.0f;
            // The cross product flips when the trail turns back on the screen, which would twist
            // the ribbon. Unsigned sides +x, -x, -x give signs 1, -1, -1, so every A vertex stays
            // on the +x edge. The comparison uses the unsigned sides, because the sign already
            // carries the earlier flips.
            if (previousSet && dot(previousSide, unsignedSide) < 0.0f)
                sign = -sign;
            previousSide = unsignedSide;
            side = unsignedSide * sign;
        } else {
            side = s.side * s.halfWidth;
        }
        vector3 A = s.position + side;
        vector3 B = s.position - side;
        float g = (headTime - s.time) * k;
        if (g > 1.0f && step > 0) {
            // Pulled back onto the drawn length along the line to the newer neighbour.
            const Vertex& newerA = out[2 * (step - 1)];
            const Vertex& newerB = out[2 * (step - 1) + 1];
            const vector3 a0(newerA.x, newerA.y, newerA.z);
            const vector3 b0(newerB.x, newerB.y, newerB.z);
            // With the head at 5 s and a length of 2, samples at 3.05 and 2.95 have g 0.975 and
            // 1.025, so f is 0.5 and the strip ends halfway between them. For any older sample
            // previousG is 1 and f is 0, which folds it onto that end.
            const float f = (1.0f - previousG) / (g - previousG);
            A = a0 + (A - a0) * f;
            B = b0 + (B - b0) * f;
            g = 1.0f;
        }
        previousG = g;
        const float alpha = 1.0f - s.fade;
        float r = T.colourHead.x + (T.colourTail.x - T.colourHead.x) * g;
        float gr = T.colourHead.y + (T.colourTail.y - T.colourHead.y) * g;
        float b = T.colourHead.z + (T.colourTail.z - T.colourHead.z) * g;
        // Additive trails ignore the head and tail colours: the fade alone sets their brightness.
        if (T.blending == 2)
            r = gr = b = alpha;
        out[2 * step] = Vertex{A.x, A.y, A.z, s.halfWidth, r, gr, b, alpha, g, 0.0f, alphaSource, destination};
        out[2 * step + 1] = Vertex{B.x, B.y, B.z, s.halfWidth, r, gr, b, alpha, g, 1.0f, alphaSource, destination};
    }
}

}  // namespace FXTrail
