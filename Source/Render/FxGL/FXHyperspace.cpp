// The gate's type, object and per-frame record, and the geometry both editions' renderers draw;
// the renderer (FXHyperspace_render.cpp) and the radius (FXHyperspace_radius.cpp) are each
// edition's.
#include "Source/Render/FxGL/FXHyperspace.h"

#include <algorithm>

#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace FXHyperspace {

// Type ------------------------------------------------------------------------------------------------

Type::Type(const char* name) : FXRenderedType(name)
{
    // Each property is given the address of a field of this very object, so a type must stay where
    // it was constructed.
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
    // The gate is built in memory the caller supplies, so Obj has to fit the room set aside for
    // it.
    Construct<Obj>(memory, this, self, parent, n);
}

// Object ----------------------------------------------------------------------------------------------

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    type_->ObjectMade();
}

// Balances ObjectMade in the constructor. The type pointer lives in the base object, which is
// still intact while this body runs.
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
    // The rate stretches the life: at rate 0.5 a duration of 5 lasts 10 seconds.
    elapsed += dt * rate;
    // Leaves before anything is evaluated, so the last values stand, and a duration of zero never
    // reaches the division below.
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
    // Comes last because the radius is taken from the sizes and offset evaluated just above.
    UpdateRadius();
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
    // Additive blending is dimmed through the colour itself, alpha blending through its alpha. A
    // fade of 0.5 turns (1, 0.5, 0, 1) into (0.5, 0.25, 0, 1) in mode 2 and into (1, 0.5, 0, 0.5)
    // in mode 1.
    for (vector4* c : {&p.colour, &p.edgeColour}) {
        if (blending == 2) {
            c->x *= fade;
            c->y *= fade;
            c->z *= fade;
        } else if (blending == 1) {
            c->w *= fade;
        }
    }
    // Width follows the object's scale and height its own multiplier, so SetHeight changes one
    // without the other.
    p.halfWidth = scale * gateWidth;
    p.halfHeight = heightMultiplier * gateHeight;
    // A single negative half size would mirror the window and reverse its triangles, so such a
    // gate is not collected; zero still passes.
    if (p.halfWidth < 0.0f || p.halfHeight < 0.0f)
        return;
    // The offset is a fraction of the object's length along its own axes: length 100 and offset
    // (0, 0, 0.5) move the centre 50 units along Z.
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
    // The record is copied into the renderer's list, so it stays valid after this local one is
    // gone.
    renderer->Collect(p);
}

// The renderers' textures ---------------------------------------------------------------------------

RendererTextures::RendererTextures(const Type* type) : m_type(type)
{
    // An empty name leaves texture, animation and shader null. Otherwise the extension picks the
    // plain or the animated loader, so at most one of m_texture and m_animation is set.
    if (!type->texture.empty()) {
        if (TextureRegistry::extensionOf(type->texture.c_str()) == ".anim")
            FXLoadTextureAnim(type->texture, type->blending, false, m_animation, m_shader);
        else
            FXLoadTexture(type->texture, type->blending, false, m_texture, m_shader);
    }
    const std::string* edges[2] = {&type->edgeTexture, &type->edgeTexture2};
    const FXBlendFactors additive = FXBlendFor(4);
    for (int i = 0; i < 2; ++i) {
        if (edges[i]->empty())
            continue;
        FXLoadTexture(*edges[i], type->blending, true, m_edgeTexture[i], m_edgeShader[i]);
        // Outlines always add their light, whatever the window's blending.
        if (m_edgeShader[i] != nullptr)
            m_edgeShader[i]->setBlend(additive.source, additive.destination);
    }
}

RendererTextures::~RendererTextures()
{
    // Textures go back to the registry and are not deleted here; without a current registry that
    // step is skipped. The animation and shaders belong to this object and are deleted, which does
    // nothing for those left null.
    TextureRegistry* registry = TextureRegistry::current();
    for (Texture* texture : {m_texture, m_edgeTexture[0], m_edgeTexture[1]})
        if (texture != nullptr && registry != nullptr)
            registry->releaseTexture(texture);
    delete m_animation;
    delete m_shader;
    delete m_edgeShader[0];
    delete m_edgeShader[1];
}

// Gate geometry ----------------------------------------------------------------------------------------

void WindowCorners(const Parms& p, vector3 (&corner)[6], float (&u)[6], float (&v)[6])
{
    const vector3 c = MathHelp::GetTranslation(p.matrix);
    const vector3 x = MathHelp::GetXAxis(p.matrix) * p.halfWidth;
    const vector3 y = MathHelp::GetYAxis(p.matrix) * p.halfHeight;
    // With the centre at the origin, half width 2 and half height 1, these are (-2, -1), (-2, 1),
    // (2, -1) and (2, 1) in the gate's X and Y.
    const vector3 P[4] = {c - x - y, c - x + y, c + x - y, c + x + y};
    // Here u grows with Y and v falls with X, so the image lies a quarter turn round on the
    // window.
    static const float kU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static const float kV[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    // Both triangles share the diagonal between corners 1 and 2 and run the same way round, so
    // they face the same side; changing one order alone would break that.
    static const int kOrder[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) {
        corner[i] = P[kOrder[i]];
        u[i] = kU[kOrder[i]];
        v[i] = kV[kOrder[i]];
    }
}

// The half height vector comes before the half width vector; swapping them would start the loop on
// a side edge.
void OutlineCorners(const vector3& c, const vector3& y, const vector3& x, float o, float r, vector3 (&corner)[6],
                    float (&u)[6])
{
    corner[0] = c + y;
    corner[1] = c + x + y;
    corner[2] = c + x - y;
    corner[3] = c - x - y;
    corner[4] = c - x + y;
    // Repeats the first point so the last stretch can end at u = o + r. Closing the loop from
    // corner 4 straight to corner 0 would run the texture backwards to o.
    corner[5] = c + y;
    u[0] = o;
    // Each half of the top edge takes an eighth of the repeat and each other edge a quarter,
    // whatever the rectangle's proportions. With o = 0.5 and r = 4, u runs 0.5, 1, 2, 3, 4, 4.5.
    u[1] = o + 0.125f * r;
    u[2] = o + 0.375f * r;
    u[3] = o + 0.625f * r;
    u[4] = o + 0.875f * r;
    u[5] = o + r;
}

}  // namespace FXHyperspace
