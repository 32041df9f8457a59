#include "Source/Render/FxGL/FXHyperspace.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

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

bool IsAnimation(const std::string& name) { return TextureRegistry::extensionOf(name.c_str()) == ".anim"; }

}  // namespace

// Type ------------------------------------------------------------------------------------------------

Type::Type(const char* name) : FXRenderedType(name)
{
    m_props.Add(new FXPropTimeFloat("Width", "", &width, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeFloat("Height", "", &height, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeVector3("Offset", "", &offset));
    m_props.Add(new FXPropTimeFloat("LineWidth", "The width of the vector lines", &lineWidth, 0.0f, 10.0f));
    m_props.Add(new FXPropTimeFloat("EdgeTexture_U_Offset", "", &edgeOffset, -10.0f, 10.0f));
    m_props.Add(new FXPropTimeFloat("EdgeTexture_U_Repeat", "", &edgeRepeat, 0.0f, 100.0f));
    m_props.Add(new FXPropTimeFloat("EdgeTexture2_U_Offset", "", &edge2Offset, -10.0f, 10.0f));
    m_props.Add(new FXPropTimeFloat("EdgeTexture2_U_Repeat", "", &edge2Repeat, 0.0f, 100.0f));
    m_props.Add(new FXPropTimeColour("Colour", "", &colour));
    m_props.Add(new FXPropTimeColour("EdgeColour", "The colour of the vector edge", &edgeColour));
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.1f, 30.0f));
    m_props.Add(new FXPropInt("Blending", "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha", &blending,
                              0, 4));
    m_props.Add(new FXPropString("Texture", "Name of texture", &texture));
    m_props.Add(new FXPropString("EdgeTexture", "Name of edge texture", &edgeTexture));
    m_props.Add(new FXPropString("EdgeTexture2", "Name of edge texture", &edgeTexture2));
}

Type::~Type() = default;

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

// Object ----------------------------------------------------------------------------------------------

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    type_->ObjectMade();
}

Obj::~Obj() { gate().ObjectGone(); }

vector4 Obj::Colour() const
{
    return colourTime < 0.0f ? vector4(0.0f, 0.0f, 0.0f, 0.0f) : EvalTimeArrayColour(gate().colour, colourTime);
}

vector4 Obj::EdgeColour() const
{
    return colourTime < 0.0f ? vector4(0.0f, 0.0f, 0.0f, 0.0f) : EvalTimeArrayColour(gate().edgeColour, colourTime);
}

bool Obj::Update(float dt)
{
    if (IsStopRequested())
        return true;
    const Type& T = gate();
    elapsed += dt * rate;
    if (elapsed >= T.duration)
        return true;
    const float t = std::min(1.0f, elapsed / T.duration);
    colourTime = t;
    offset = EvalTimeArray(T.offset, t);
    gateWidth = EvalTimeArray(T.width, t);
    gateHeight = EvalTimeArray(T.height, t);
    lineWidth = EvalTimeArray(T.lineWidth, t);
    edgeOffset[0] = EvalTimeArray(T.edgeOffset, t);
    edgeRepeat[0] = EvalTimeArray(T.edgeRepeat, t);
    edgeOffset[1] = EvalTimeArray(T.edge2Offset, t);
    edgeRepeat[1] = EvalTimeArray(T.edge2Repeat, t);
    const float w = gateWidth * scale;
    const float h = gateHeight * heightMultiplier;
    const float z = offset.z * length;
    SetCullingRadius(std::sqrt(w * w + h * h + z * z));
    return false;
}

void Obj::Display(float fade)
{
    if (!IsVisible())
        return;
    Renderer* renderer = gate().GetRenderer();
    if (renderer == nullptr)
        return;
    Parms p;
    p.colour = Colour();
    p.edgeColour = EdgeColour();
    const int blending = gate().blending;
    for (vector4* c : {&p.colour, &p.edgeColour}) {
        if (blending == 2) {
            c->x *= fade;
            c->y *= fade;
            c->z *= fade;
        } else if (blending == 1) {
            c->w *= fade;
        }
    }
    p.halfWidth = scale * gateWidth;
    p.halfHeight = heightMultiplier * gateHeight;
    if (p.halfWidth < 0.0f || p.halfHeight < 0.0f)
        return;
    const vector3 centre = MathHelp::GetXAxis(transform) * (offset.x * length) +
                           MathHelp::GetYAxis(transform) * (offset.y * length) +
                           MathHelp::GetZAxis(transform) * (offset.z * length) + MathHelp::GetTranslation(transform);
    p.matrix = transform;
    MathHelp::SetTranslation(p.matrix, centre);
    p.time = elapsed;
    p.edgeOffset[0] = edgeOffset[0];
    p.edgeOffset[1] = edgeOffset[1];
    p.edgeRepeat[0] = edgeRepeat[0];
    p.edgeRepeat[1] = edgeRepeat[1];
    p.lineWidth = lineWidth;
    renderer->Collect(p);
}

// Renderer --------------------------------------------------------------------------------------------

Renderer::Renderer(const Type* type) : m_type(type)
{
    if (!type->texture.empty()) {
        if (IsAnimation(type->texture))
            FXLoadTextureAnim(type->texture, type->blending, false, m_animation, m_shader);
        else
            FXLoadTexture(type->texture, type->blending, false, m_texture, m_shader);
    }
    const std::string* edges[2] = {&type->edgeTexture, &type->edgeTexture2};
    for (int i = 0; i < 2; ++i) {
        if (edges[i]->empty())
            continue;
        FXLoadTexture(*edges[i], type->blending, true, m_edgeTexture[i], m_edgeShader[i]);
        // Outlines always add their light, whatever the window's blending.
        m_edgeShader[i]->setBlend(BLEND_SrcAlpha, BLEND_One);
    }
    const dynHandle surface = GFX_surfLoad("fx_hyperspace", false);
    if (surface.isValid())
        m_surface = GFX_surfInstanceCreate(surface);
}

Renderer::~Renderer()
{
    TextureRegistry* registry = TextureRegistry::current();
    for (Texture* texture : {m_texture, m_edgeTexture[0], m_edgeTexture[1]})
        if (texture != nullptr && registry != nullptr)
            registry->releaseTexture(texture);
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
    delete m_animation;
    delete m_shader;
    delete m_edgeShader[0];
    delete m_edgeShader[1];
}

void Renderer::Begin() { m_parms.clear(); }

void Renderer::End()
{
    if (m_parms.empty())
        return;
    if (m_surface.isValid() && GFX_surfInstanceBind(m_surface)) {
        DeviceSink sink;
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0))
            Draw(sink);
    }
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
    const vector3 c = MathHelp::GetTranslation(p.matrix);
    const vector3 x = MathHelp::GetXAxis(p.matrix) * p.halfWidth;
    const vector3 y = MathHelp::GetYAxis(p.matrix) * p.halfHeight;
    const FatVertex P1 = MakeVertex(c - x - y, p.colour, 0.0f, 1.0f);
    const FatVertex P2 = MakeVertex(c - x + y, p.colour, 1.0f, 1.0f);
    const FatVertex P3 = MakeVertex(c + x - y, p.colour, 0.0f, 0.0f);
    const FatVertex P4 = MakeVertex(c + x + y, p.colour, 1.0f, 0.0f);
    out[0] = P1;
    out[1] = P2;
    out[2] = P3;
    out[3] = P3;
    out[4] = P2;
    out[5] = P4;
}

void Renderer::Outline(const Parms& p, float o, float r, FatVertex (&out)[6])
{
    const vector3 c = MathHelp::GetTranslation(p.matrix);
    const vector3 x = MathHelp::GetXAxis(p.matrix) * p.halfWidth;
    const vector3 y = MathHelp::GetYAxis(p.matrix) * p.halfHeight;
    out[0] = MakeVertex(c + y, p.edgeColour, o, 0.5f);
    out[1] = MakeVertex(c + x + y, p.edgeColour, o + 0.125f * r, 0.5f);
    out[2] = MakeVertex(c + x - y, p.edgeColour, o + 0.375f * r, 0.5f);
    out[3] = MakeVertex(c - x - y, p.edgeColour, o + 0.625f * r, 0.5f);
    out[4] = MakeVertex(c - x + y, p.edgeColour, o + 0.875f * r, 0.5f);
    out[5] = MakeVertex(c + y, p.edgeColour, o + r, 0.5f);
}

void Renderer::DrawWindows(GateSink& sink)
{
    // A type without a window texture (none named, or none found) draws no windows.
    if (m_shader == nullptr)
        return;
    static FatVertex batch[kBatchQuads * 6];
    int quads = 0;
    Texture* previous = nullptr;
    for (const Parms& p : m_parms) {
        Texture* texture = m_shader->getTexture(p.time);
        if (texture == nullptr)
            continue;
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
    sink.Apply(shader, shader->getTexture(0.0f));
    for (const Parms& p : m_parms) {
        FatVertex loop[6];
        Outline(p, p.edgeOffset[pass], p.edgeRepeat[pass], loop);
        sink.LineLoop(loop, 6);
    }
}

}  // namespace FXHyperspace
