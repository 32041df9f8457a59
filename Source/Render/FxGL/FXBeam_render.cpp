// The beam renderer: one strip per displayed beam, queued between Begin and End and drawn through
// the surface "fx_beam_basic".
#include "Source/Render/FxGL/FXBeam.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Camera/Camera.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace FXBeam {

// A type that never got a renderer leaves the shared counters alone. Any type with one clears them
// for all beam types.
void Type::RenderStat()
{
    if (!m_renderer)
        return;
    s_queuedBeams = 0;
    s_queuedVertices = 0;
}

// The fade argument is not used. Fading along the beam comes from fadePosition, which SetFadeT
// stores and Queue hands on.
void Obj::Display(float)
{
    if (!IsVisible() || elapsed == 0.0f || beam().nonVisible)
        return;
    if (Renderer* renderer = beam().GetRenderer())
        renderer->Queue(*this);
}

// The strip ---------------------------------------------------------------------------------------------------

namespace {

// Lives for one BuildStrip call and only refers to its arguments. The one side vector serves all
// pairs, so a jittered or bent ribbon keeps the same facing along its length.
struct Builder {
    const Parms& p;
    const Look& look;
    vector3 side;
    Strip& out;

    // Pair i fills vertices 2i and 2i + 1, so pairs may be written in any order. The twelve floats
    // are position, width, colour, texture coordinates and the two blending flags, and their order
    // has to agree with kRawLayout.
    void Pair(int index, const vector3& at, float t, const vector4& colour)
    {
        const float u = look.u0 + p.state.uRepeat * t * look.span;
        const float width = p.state.width * p.scale;
        const vector3 a = at + side;
        const vector3 b = at - side;
        const float first[Strip::kVertexFloats] = {a.x, a.y, a.z, width, colour.x, colour.y, colour.z, colour.w,
                                                   u, look.vA, look.alphaSource, look.destination};
        const float second[Strip::kVertexFloats] = {b.x, b.y, b.z, width, colour.x, colour.y, colour.z, colour.w,
                                                    u, look.vB, look.alphaSource, look.destination};
        std::memcpy(out.vertices[2 * index], first, sizeof first);
        std::memcpy(out.vertices[2 * index + 1], second, sizeof second);
    }

    // Places the pair midway between two known points, then does the same for each half with half
    // the amplitude. Four segments give pair 2 at t 0.5, then 1 at 0.25 and 3 at 0.75. With three
    // segments the halves are uneven: pair 1 lies at 0.5 and pair 2 at 0.75, so t follows the
    // halving and not the index.
    void Subdivide(int low, int high, const vector3& lowPoint, const vector3& highPoint, float t, float dt,
                   float amplitude)
    {
        // Neighbouring pairs have nothing between them. A beam of one segment ends here at once,
        // with just its two end pairs.
        if (high == low + 1)
            return;
        vector3 M = (lowPoint + highPoint) * 0.5f;
        // Without noise no random numbers are drawn, so a straight beam does not advance the
        // generator for other effects.
        if (amplitude != 0.0f) {
            M.x += (2.0f * FXRandomUnit() - 1.0f) * amplitude;
            M.y += (2.0f * FXRandomUnit() - 1.0f) * amplitude;
            M.z += (2.0f * FXRandomUnit() - 1.0f) * amplitude;
        }
        const float f = p.fadePosition;
        // Full strength up to the fade position, then a straight fall to 0 at the end: with f at
        // 0.5, t 0.75 gives 0.5. Inner pairs have t below 1, so whenever the division is reached f
        // is below 1 too.
        const float g = t > f ? 1.0f - (t - f) / (1.0f - f) : 1.0f;
        const int m = low + (high - low) / 2;
        Subdivide(low, m, lowPoint, M, t - dt / 2.0f, dt / 2.0f, amplitude / 2.0f);
        // The bend is a parabola: 0 at both ends, 0.75 at t 0.25 and 1 in the middle. It is added
        // only to the pair written, while the recursion gets the unbent M, so the bend does not
        // pile up level by level.
        const float K = 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
        vector4 c = p.state.colour;
        c.w *= g;
        Pair(m, M + p.state.arc * K, t, c);
        Subdivide(m, high, M, highPoint, t + dt / 2.0f, dt / 2.0f, amplitude / 2.0f);
    }
};

}  // namespace

bool BuildStrip(const Parms& p, const Look& look, const vector3& eye, Strip& out)
{
    // Cleared first, because the slot may still hold an earlier frame's strip when the build is
    // refused.
    out.count = 0;
    if (p.scale == 0.0f || p.baseLength == 0.0f)
        return false;
    const vector3 O = p.origin;
    const vector3 E = O + p.axis * (p.baseLength * p.state.length);
    const vector3 toO = O - eye;
    const float toLength = toO.length();
    // With the eye exactly on the origin there is no direction to normalise, so a fixed one stands
    // in.
    const vector3 D = toLength > 0.0f ? toO / toLength : vector3(0.0f, 0.0f, 1.0f);
    const float half = p.state.width * p.scale / 2.0f;
    const vector3 across = cross(p.axis, D);
    const float crossLength = across.length();
    // At right angles to both the beam and the line of sight to its origin, which turns the flat
    // ribbon towards the eye. Looking straight along the beam the cross product vanishes, and a
    // fixed Z side avoids dividing by 0.
    const vector3 side = crossLength > 0.0f ? across * (half / crossLength) : vector3(0.0f, 0.0f, half);
    Builder b{p, look, side, out};
    const int n = p.state.segments + 1;
    b.Pair(0, O, 0.0f, p.state.colour);
    vector4 endColour = p.state.colour;
    // Agrees with the fade in Subdivide, which reaches 0 at t 1 for any fade position below 1.
    if (p.fadePosition < 1.0f)
        endColour.w = 0.0f;
    b.Pair(n - 1, E, 1.0f, endColour);
    b.Subdivide(0, n - 1, O, E, 0.5f, 0.5f, p.noiseAmplitude);
    out.count = static_cast<uint16_t>(2 * n);
    out.elapsed = p.elapsed;
    return true;
}

// Renderer ------------------------------------------------------------------------------------------------------

Renderer::Renderer(const Type* type) : m_type(type)
{
    // Fills either the animation or the texture, along with the shader. With no texture name all
    // three stay null.
    if (!type->texture.empty()) {
        if (TextureRegistry::extensionOf(type->texture.c_str()) == ".anim")
            FXLoadTextureAnim(type->texture, type->blending, true, m_animation, m_shader);
        else
            FXLoadTexture(type->texture, type->blending, true, m_texture, m_shader);
    }
    const dynHandle surface = GFX_surfLoad("fx_beam_basic", false);
    if (surface.isValid())
        m_surface = GFX_surfInstanceCreate(surface);
    m_sceneDepth = GFX_textureGetNamed(GFX_identGenStr("scene_depth", false));
}

Renderer::~Renderer()
{
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
    // The texture goes back to the registry, if one still exists, while the animation and shader
    // belong to this renderer and are deleted.
    if (m_texture != nullptr && TextureRegistry::current() != nullptr)
        TextureRegistry::current()->releaseTexture(m_texture);
    delete m_animation;
    delete m_shader;
}

void Renderer::Begin()
{
    // The eye is read once here and used for all strips until End. A subview index out of range
    // falls back to the primary camera.
    const int cur = Camera::m_subviewCur;
    m_eye = cur >= 0 && cur < static_cast<int>(Camera::kMaxSubviews) ? Camera::m_subviewInfos[cur].eye
                                                                      : Camera::m_primaryCam.eye;
    m_used = 0;
}

void Renderer::Queue(const Obj& beam)
{
    // A type without a texture has no shader to give corners and blending: it draws nothing.
    if (m_shader == nullptr)
        return;
    if (beam.scale == 0.0f || beam.length == 0.0f)
        return;
    Parms p;
    p.state = beam.Evaluate();
    p.origin = beam.Origin(p.state.offset);
    p.axis = beam.transform.GetRow(2);
    p.baseLength = beam.length;
    p.scale = beam.scale;
    p.elapsed = beam.elapsed;
    // Jitter grows with the beam's real length: noise 0.1, length value 0.5 and object length 100
    // give an amplitude of 5.
    p.noiseAmplitude = p.state.noise * p.state.length * beam.length;
    p.fadePosition = beam.fadePosition;
    Look look;
    vector2 uv[4];
    if (!m_shader->getUV(beam.elapsed, uv)) {
        // An animation that did not load: the plain square's corners.
        uv[0] = vector2(0.0f, 1.0f);
        uv[1] = vector2(1.0f, 1.0f);
        uv[2] = vector2(1.0f, 0.0f);
        uv[3] = vector2(0.0f, 0.0f);
    }
    look.u0 = uv[0].x - p.state.uOffset;
    look.span = uv[1].x - uv[0].x;
    look.vA = uv[0].y;
    look.vB = uv[2].y;
    look.alphaSource = m_shader->sourceFactor() == BLEND_SrcAlpha ? 1.0f : 0.0f;
    look.destination = m_shader->destinationFactor() != BLEND_Zero ? 1.0f : 0.0f;
    // The queue grows only when all its slots are taken. This has to come before the reference
    // below, since growing can move the strips.
    if (m_used == m_queue.size())
        m_queue.emplace_back();
    Strip& strip = m_queue[m_used];
    // A refused strip leaves m_used as it was, so the next beam takes the same slot.
    if (!BuildStrip(p, look, m_eye, strip))
        return;
    ++m_used;
    Type::s_queuedVertices += 2 * p.state.segments;
    Type::s_queuedBeams += 1;
}

void Renderer::End()
{
    if (m_used == 0)
        return;
    if (m_surface.isValid() && GFX_surfInstanceBind(m_surface)) {
        if (m_sceneDepth.isValid())
            GFX_texHandleBind(m_sceneDepth, 7);
        // Each surface layer draws the whole queue. The shader cannot be null here, since Queue
        // adds nothing without one, and it is applied per strip because beams of one type differ
        // in age.
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0)) {
            for (size_t i = 0; i < m_used; ++i) {
                const Strip& strip = m_queue[i];
                m_shader->apply(strip.elapsed);
                GFX_drawDynamicRaw(PRIM_TriangleStrip, &strip.vertices[0][0], strip.count, nullptr, 0, kRawLayout);
            }
        }
    }
    // Emptied even when the surface could not be bound, so undrawn strips do not linger.
    m_used = 0;
}

}  // namespace FXBeam
