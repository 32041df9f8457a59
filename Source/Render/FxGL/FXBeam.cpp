// The beam's type and object as both editions have them: the type's defaults, properties and
// creation, the random length and width factors drawn when a beam is made, its clock (looping, or
// ending at its duration; a stopped looping beam ends at its next update), its values at its
// present age, its transform and colour, and the light segment it casts where its type asks for
// one. Two groups of
// properties, the clock's step and the radius, and the drawing are each edition's own
// (FXBeam_properties.cpp, FXBeam_update.cpp, FXBeam_render.cpp).
#include "Source/Render/FxGL/FXBeam.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/FxGL/FXRandom.h"

namespace FXBeam {

// Both counters are shared by all beam types. Queue raises them for strips it has really built,
// and RenderStat sets them back to 0.
int Type::s_queuedBeams = 0;
int Type::s_queuedVertices = 0;

Type::Type(const char* name) : FXRenderedType<Type, Renderer>(name)
{
    // The lower limit above 0 matters: Evaluate divides by the duration, and the looping clock
    // subtracts it until the age falls below it, which with 0 would never finish.
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.001f, 30.0f));
    m_props.Add(new FXPropBool("Loop", "", &loop));
    m_props.Add(new FXPropInt("Blending", "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha", &blending, 0,
                              4));
    m_props.Add(new FXPropString("Texture", "", &texture));
    AddLookProperties();
    m_props.Add(new FXPropTimeVector3("Offset", "", &offset));
    m_props.Add(new FXPropTimeFloat("Length", "Scaled length of beam (0.0-1.0)", &lengthArray, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeFloat("Noise", "", &noise, 0.0f, 1.0f));
    m_props.Add(new FXPropTimeFloat("Segments", "Number of segments in beam (to be used with noise)", &segments, 1.0f,
                                    10.0f));
    m_props.Add(new FXPropTimeFloat("Texture_U_Offset", "", &uOffset, -10.0f, 10.0f));
    m_props.Add(new FXPropTimeFloat("Texture_U_Repeat", "", &uRepeat, 0.0f, 100.0f));
    m_props.Add(new FXPropTimeFloat("Width", "", &width, 0.0f, 10000.0f));
    AddLightProperties();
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

// Obj ------------------------------------------------------------------------------------------------------

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    // Length first, then width.
    lengthFactor = type_->lengthEpsilon * (1.0f - 2.0f * FXRandomUnit());
    // Each factor is drawn once and kept for the beam's life. With an epsilon of 0.2, a draw of
    // 0.25 gives 0.2 x (1 - 0.5) = 0.1, so Evaluate makes the beam a tenth wider throughout.
    widthFactor = type_->widthEpsilon * (1.0f - 2.0f * FXRandomUnit());
    ++FXManager::popCounts[3];
    type_->ObjectMade();
}

// Takes back the two counts the constructor made, the manager's and the type's, so both stay
// balanced only if each constructed beam is also destroyed.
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
    // 15 segments need 2 x 15 + 2 = 32 vertices, exactly what a Strip holds. A higher cap here
    // would let BuildStrip write past its array.
    if (value >= 15.0f)
        return 15;
    return static_cast<uint16_t>(value);
}

vector3 Obj::Origin(const vector3& o) const
{
    // The offset is measured along the transform's own rows: (0, 0, 5) moves the start by five
    // times the Z row from the position in row 3.
    return transform.GetRow(0) * o.x + transform.GetRow(1) * o.y + transform.GetRow(2) * o.z + transform.GetRow(3);
}

State Obj::Evaluate() const
{
    State s;
    if (!updated)
        return s;
    const Type& T = beam();
    // Time arrays are read by the share of life passed: 2.5 seconds into a duration of 5 gives
    // 0.5. An age past the end is held at 1.
    const float t = std::min(1.0f, elapsed / T.duration);
    const float trim = std::floor(T.lightTrim);
    // Whole units only, so 2.9 trims 2. Negative values and NaN become 0, and large ones stop at
    // 65535 so that the cast stays in range.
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
    // Alpha and boost are folded into the colour: (1, 0.5, 0) with alpha 0.5 and boost 2 comes out
    // as (1, 0.5, 0).
    s.lightColour = vector3(l.x * l.w * k, l.y * l.w * k, l.z * l.w * k);
    s.arc = EvalTimeArray(T.arc, t);
    s.offset = EvalTimeArray(T.offset, t);
    s.length *= 1.0f + lengthFactor;
    s.width *= 1.0f + widthFactor;
    // A curve of 0 is how ExposeBeam learns that this type casts no light.
    if (!T.castLight)
        s.lightCurve = 0.0f;
    return s;
}

bool Obj::Update(float dt)
{
    const Type& T = beam();
    // Only a looping beam obeys a stop here. One that does not loop runs on to its duration.
    // Returning true reports the end.
    if (IsStopRequested() && T.loop)
        return true;
    elapsed += Step(dt);
    // Subtracting keeps the remainder, so the loop stays in step after a long update: an age of 7
    // with a duration of 2 becomes 1.
    if (T.loop)
        while (elapsed >= T.duration)
            elapsed -= T.duration;
    if (elapsed >= T.duration)
        return true;
    // Must be set before Evaluate is called, which otherwise returns the defaults and would size
    // the radius from a beam without width or length.
    updated = true;
    UpdateRadius(Evaluate());
    return false;
}

void Obj::SetTransform(const matrix4& m)
{
    Object::SetTransform(m);
    // The culling centre lies in world space, so it has to follow each move and not wait for the
    // next update.
    UpdateRadius(Evaluate());
}

bool Obj::GetColour(vector4& out) const
{
    out = Evaluate().colour;
    return true;
}

bool Obj::ExposeBeam(vector4* out) const
{
    // NonVisible is not asked here: a beam whose graphics are hidden can still cast its light.
    if (elapsed == 0.0f || !IsVisible())
        return false;
    const State s = Evaluate();
    const float b = s.width * s.lightWidth * scale;
    // Written as a negated test so that NaN is refused along with 0 and below. It also keeps 1 / b
    // finite for the output.
    if (!(b > 0.0f))
        return false;
    const float c = s.length * length;
    const float trim = static_cast<float>(s.lightTrim);
    // The trim must leave some length. With a length value of 0.5, an object length of 100 and a
    // trim of 10, the lit part runs from 10 to 50 and out[0] carries 40.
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

}  // namespace FXBeam
