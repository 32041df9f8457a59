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

int Type::s_queuedBeams = 0;
int Type::s_queuedVertices = 0;

Type::Type(const char* name) : FXRenderedType<Type, Renderer>(name)
{
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.001f, 30.0f));
    m_props.Add(new FXPropBool("Loop", "", &loop));
    m_props.Add(new FXPropInt("Blending", "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha", &blending, 0,
                              4));
    m_props.Add(new FXPropString("Texture", "", &texture));
    m_props.Add(new FXPropBool("CastLight", "Cast beam light?", &castLight));
    m_props.Add(new FXPropBool("NonVisible", "Hide beam graphics?", &nonVisible));
    m_props.Add(new FXPropTimeVector3("Offset", "", &offset));
    m_props.Add(new FXPropTimeFloat("Length", "Scaled length of beam (0.0-1.0)", &lengthArray, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeFloat("Noise", "", &noise, 0.0f, 1.0f));
    m_props.Add(new FXPropTimeFloat("Segments", "Number of segments in beam (to be used with noise)", &segments, 1.0f,
                                    10.0f));
    m_props.Add(new FXPropTimeFloat("Texture_U_Offset", "", &uOffset, -10.0f, 10.0f));
    m_props.Add(new FXPropTimeFloat("Texture_U_Repeat", "", &uRepeat, 0.0f, 100.0f));
    m_props.Add(new FXPropTimeFloat("Width", "", &width, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeColour("Light", "", &light));
    m_props.Add(new FXPropFloat("LightTrim", "Push the light away from its origin by X", &lightTrim, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeFloat("LightWidth", "Scalar of width for light area of affect", &lightWidth, 0.0f,
                                    10000.0f));
    m_props.Add(new FXPropTimeFloat("LightCurve", "Light attenuation curve", &lightCurve, 0.01f, 10.0f));
    m_props.Add(new FXPropTimeFloat("LightBoost", "Light color scale - allows for stronger beams", &lightBoost, 0.1f,
                                    10.0f));
    m_props.Add(new FXPropTimeColour("Colour", "", &colour));
    m_props.Add(new FXPropTimeVector3("Arc", "", &arc));
    m_props.Add(new FXPropFloat("LengthEpsilon", "Length random modifier (0.0-1.0)", &lengthEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("WidthEpsilon", "Width random modifier (0.0-1.0)", &widthEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("LineDistance",
                                "The distance from the camera at which the beam renders as a line (set to -1 for no "
                                "lines)",
                                &lineDistance, -1.0f, 3.4028235e38f));
}

Type::~Type() = default;

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

void Type::RenderStat()
{
    if (!m_renderer)
        return;
    s_queuedBeams = 0;
    s_queuedVertices = 0;
}

// Obj ------------------------------------------------------------------------------------------------------

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    // Length first, then width.
    lengthFactor = type_->lengthEpsilon * (1.0f - 2.0f * FXRandomUnit());
    widthFactor = type_->widthEpsilon * (1.0f - 2.0f * FXRandomUnit());
    ++FXManager::popCounts[3];
    type_->ObjectMade();
}

Obj::~Obj()
{
    --FXManager::popCounts[3];
    beam().ObjectGone();
}

uint16_t Obj::SegmentCount(float value)
{
    // Rounded down; NaN and anything below 1 become one segment.
    if (!(value >= 1.0f))
        return 1;
    if (value >= 15.0f)
        return 15;
    return static_cast<uint16_t>(value);
}

vector3 Obj::Origin(const vector3& o) const
{
    return transform.GetRow(0) * o.x + transform.GetRow(1) * o.y + transform.GetRow(2) * o.z + transform.GetRow(3);
}

State Obj::Evaluate() const
{
    State s;
    if (!updated)
        return s;
    const Type& T = beam();
    const float t = std::min(1.0f, elapsed / T.duration);
    const float trim = std::floor(T.lightTrim);
    s.lightTrim = trim >= 65535.0f ? 65535 : static_cast<uint16_t>(trim > 0.0f ? trim : 0.0f);
    s.length = EvalTimeArray(T.lengthArray, t);
    s.noise = EvalTimeArray(T.noise, t);
    s.segments = SegmentCount(EvalTimeArray(T.segments, t));
    s.uOffset = EvalTimeArray(T.uOffset, t);
    s.uRepeat = EvalTimeArray(T.uRepeat, t);
    s.width = EvalTimeArray(T.width, t);
    s.colour = EvalTimeArrayColour(T.colour, t);
    s.lightWidth = EvalTimeArray(T.lightWidth, t);
    s.lightCurve = EvalTimeArray(T.lightCurve, t);
    const vector4 l = EvalTimeArrayColour(T.light, t);
    const float k = EvalTimeArray(T.lightBoost, t);
    s.lightColour = vector3(l.x * l.w * k, l.y * l.w * k, l.z * l.w * k);
    s.arc = EvalTimeArray(T.arc, t);
    s.offset = EvalTimeArray(T.offset, t);
    s.length *= 1.0f + lengthFactor;
    s.width *= 1.0f + widthFactor;
    if (!T.castLight)
        s.lightCurve = 0.0f;
    return s;
}

bool Obj::Update(float dt)
{
    const Type& T = beam();
    if (IsStopRequested() && T.loop)
        return true;
    elapsed += dt * rate;
    if (T.loop)
        while (elapsed >= T.duration)
            elapsed -= T.duration;
    if (elapsed >= T.duration)
        return true;
    updated = true;
    UpdateRadius(Evaluate());
    return false;
}

void Obj::UpdateRadius(const State& s)
{
    float L = length;
    if (s.length > 1.0f)
        L *= s.length;
    float W = scale * 0.5f;
    if (s.width > 1.0f)
        W *= s.width;
    if (s.lightWidth > 1.0f)
        W *= s.lightWidth;
    SetCullingRadius(0.5f * std::sqrt(W * W + L * L));
    cullingCentre = Origin(s.offset) + transform.GetRow(2) * (L * 0.5f);
}

void Obj::SetTransform(const matrix4& m)
{
    Object::SetTransform(m);
    UpdateRadius(Evaluate());
}

bool Obj::GetColour(vector4& out) const
{
    out = Evaluate().colour;
    return true;
}

void Obj::Display(float)
{
    if (!IsVisible() || elapsed == 0.0f || beam().nonVisible)
        return;
    if (Renderer* renderer = beam().GetRenderer())
        renderer->Queue(*this);
}

bool Obj::ExposeBeam(vector4* out) const
{
    if (elapsed == 0.0f || !IsVisible())
        return false;
    const State s = Evaluate();
    const float b = s.width * s.lightWidth * scale;
    if (!(b > 0.0f))
        return false;
    const float c = s.length * length;
    const float trim = static_cast<float>(s.lightTrim);
    if (!(c - trim > 0.0f) || !(s.lightCurve > 0.0f))
        return false;
    const vector3 O = Origin(s.offset);
    const vector3 Z = transform.GetRow(2);
    const vector3 start = O + Z * trim;
    const vector3 end = O + Z * c;
    out[0] = vector4(start.x, start.y, start.z, c - trim);
    out[1] = vector4(Z.x, Z.y, Z.z, 1.0f / b);
    out[2] = vector4(s.lightColour.x, s.lightColour.y, s.lightColour.z, s.lightCurve);
    out[3] = vector4(end.x, end.y, end.z, b);
    return true;
}

// The strip ---------------------------------------------------------------------------------------------------

namespace {

struct Builder {
    const Parms& p;
    const Look& look;
    vector3 side;
    Strip& out;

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

    void Subdivide(int low, int high, const vector3& lowPoint, const vector3& highPoint, float t, float dt,
                   float amplitude)
    {
        if (high == low + 1)
            return;
        vector3 M = (lowPoint + highPoint) * 0.5f;
        if (amplitude != 0.0f) {
            M.x += (2.0f * FXRandomUnit() - 1.0f) * amplitude;
            M.y += (2.0f * FXRandomUnit() - 1.0f) * amplitude;
            M.z += (2.0f * FXRandomUnit() - 1.0f) * amplitude;
        }
        const float f = p.fadePosition;
        const float g = t > f ? 1.0f - (t - f) / (1.0f - f) : 1.0f;
        const int m = low + (high - low) / 2;
        Subdivide(low, m, lowPoint, M, t - dt / 2.0f, dt / 2.0f, amplitude / 2.0f);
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
    out.count = 0;
    if (p.scale == 0.0f || p.baseLength == 0.0f)
        return false;
    const vector3 O = p.origin;
    const vector3 E = O + p.axis * (p.baseLength * p.state.length);
    const vector3 toO = O - eye;
    const float toLength = toO.length();
    const vector3 D = toLength > 0.0f ? toO / toLength : vector3(0.0f, 0.0f, 1.0f);
    const float half = p.state.width * p.scale / 2.0f;
    const vector3 across = cross(p.axis, D);
    const float crossLength = across.length();
    const vector3 side = crossLength > 0.0f ? across * (half / crossLength) : vector3(0.0f, 0.0f, half);
    Builder b{p, look, side, out};
    const int n = p.state.segments + 1;
    b.Pair(0, O, 0.0f, p.state.colour);
    vector4 endColour = p.state.colour;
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
    if (m_texture != nullptr && TextureRegistry::current() != nullptr)
        TextureRegistry::current()->releaseTexture(m_texture);
    delete m_animation;
    delete m_shader;
}

void Renderer::Begin()
{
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
    if (m_used == m_queue.size())
        m_queue.emplace_back();
    Strip& strip = m_queue[m_used];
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
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0)) {
            for (size_t i = 0; i < m_used; ++i) {
                const Strip& strip = m_queue[i];
                m_shader->apply(strip.elapsed);
                GFX_drawDynamicRaw(PRIM_TriangleStrip, &strip.vertices[0][0], strip.count, nullptr, 0, kRawLayout);
            }
        }
    }
    m_used = 0;
}

}  // namespace FXBeam
