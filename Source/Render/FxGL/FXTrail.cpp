// The trail's type and object as both editions have them: its properties, the random length, width
// and duration drawn when a trail is made, the segments recorded as it moves, its fade, its radius
// and its display step. The drawing is each edition's own (FXTrail_render.cpp).
#include "Source/Render/FxGL/FXTrail.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/FxGL/FXRandom.h"
#include "Source/Render/FxGL/MathHelp.h"

namespace FXTrail {

namespace {

constexpr float kLargestFloat = 3.4028235e38f;

// x (1 + e (2U - 1)): one draw of the effects' generator.
float Randomised(float value, float epsilon) { return value * (1.0f + epsilon * (2.0f * FXRandomUnit() - 1.0f)); }

}  // namespace

// Type ------------------------------------------------------------------------------------------------

Type::Type(const char* name) : FXRenderedType(name)
{
    // Each property is given the address of the field it stands for, so the fields must outlive
    // their use through m_props. An epsilon within its bounds of 0 to 1 keeps the random factor
    // between 0 and 2, so no drawn value turns negative.
    m_props.Add(new FXPropFloat("Length", "Length, in seconds", &length, 0.1f, 5.0f));
    m_props.Add(new FXPropFloat("Width", "", &width, 0.01f, 1000.0f));
    m_props.Add(new FXPropInt("Blending", "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha", &blending,
                              0, 4));
    m_props.Add(new FXPropString("Texture", "", &texture));
    m_props.Add(new FXPropLimit<vector4, FXPropPredUnchecked<vector4>>("ColourHead", "", &colourHead));
    m_props.Add(new FXPropLimit<vector4, FXPropPredUnchecked<vector4>>("ColourTail", "", &colourTail));
    m_props.Add(new FXPropBool("Billboard", "", &billboard));
    m_props.Add(new FXPropFloat("DeathRate", "", &deathRate, 1.0f, 15.0f));
    m_props.Add(new FXPropFloat("FadeOutTime", "Time, in seconds", &fadeOutTime, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("Duration", "Duration, in seconds", &duration, 0.1f, 100.0f));
    m_props.Add(new FXPropFloat("LengthEpsilon", "Length random modifier (0.0-1.0)", &lengthEpsilon, 0.0f, 1.0f));
    m_props.Add(
        new FXPropFloat("DurationEpsilon", "Duration random modifier (0.0-1.0)", &durationEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("WidthEpsilon", "Width random modifier (0.0-1.0)", &widthEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("LineDistance",
                                "The distance from the camera at which the beam renders as a line (set to -1 for no "
                                "lines)",
                                &lineDistance, -1.0f, kLargestFloat));
}

Type::~Type() = default;

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

void Type::RenderStat()
{
    if (m_renderer)
        m_renderer->ResetStats();
}

// Object ----------------------------------------------------------------------------------------------

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    const Type& T = *type_;
    // With length 2 and epsilon 0.25, a unit draw of 0 gives 1.5 and a draw of 1 gives 2.5. A draw
    // is taken even for an epsilon of 0, so adding or reordering these lines shifts the numbers
    // every later effect gets from the generator.
    trailLength = Randomised(T.length, T.lengthEpsilon);
    trailWidth = Randomised(T.width, T.widthEpsilon);
    duration = Randomised(T.duration, T.durationEpsilon);
    // The index is the one GetBudget returns; the destructor takes back both this count and the
    // ObjectMade call.
    ++FXManager::popCounts[4];
    T.ObjectMade();
}

Obj::~Obj()
{
    --FXManager::popCounts[4];
    trail().ObjectGone();
}

bool Obj::Update(float dt)
{
    const vector3 p = MathHelp::GetTranslation(transform);
    // An object at rest keeps its last direction, so the billboard side computed from it does not
    // collapse while the object stands still.
    if (p.x != lastPosition.x || p.y != lastPosition.y || p.z != lastPosition.z) {
        direction = MathHelp::FastNormalise(p - lastPosition, direction);
        lastPosition = p;
    }
    elapsed += dt;

    Segment sample;
    sample.time = elapsed;
    sample.position = p;
    sample.side = MathHelp::GetXAxis(transform);
    sample.back = -direction;
    sample.halfWidth = scale * trailWidth * 0.5f;
    sample.fade = 0.0f;
    // The first sample goes in twice, as the first frozen point and as the live head. The reads of
    // the last but one element below rely on there being two.
    if (segments.empty()) {
        segments.push_back(sample);
        segments.push_back(sample);
    } else {
        // The head is overwritten in place, and a copy pushed behind it becomes the new head. With
        // steps of 0.04 s the times go from {0.04, 0.04} through {0.04, 0.12} to {0.04, 0.16,
        // 0.16}, as 0.12 is the first gap above the interval.
        segments.back() = sample;
        if (segments.back().time - segments[segments.size() - 2].time > Type::kFreezeInterval)
            segments.push_back(segments.back());
    }

    // Ending before the fade is computed means that elapsed is at most duration there, so the fade
    // never exceeds 1.
    if (elapsed > duration)
        return true;

    // The youngest expired segment stays as the tail's anchor; the head never expires.
    size_t firstLive = segments.size() - 1;
    for (size_t i = 0; i < segments.size(); ++i)
        if (elapsed - segments[i].time < trailLength) {
            firstLive = i;
            break;
        }
    // With the first live sample at index 3, two are dropped and the old index 2 stays as the
    // anchor, from which BuildStrip cuts the tail exactly at the trail's length. The cap at size -
    // 2 keeps two segments even if the head alone is live.
    const size_t keep = std::min(firstLive > 0 ? firstLive - 1 : 0, segments.size() - 2);
    if (keep > 0)
        segments.erase(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(keep));

    const float F = trail().fadeOutTime * duration;
    if (F > 0.0f) {
        // With duration 10 and a share of 0.2, F is 2 and the fade starts at 8 s; at 9 s, a is 0.5
        // and so is the fade. It is written to all the segments, since the whole ribbon fades
        // together and the head was sampled afresh with fade 0.
        const float a = 1.0f - (elapsed - (duration - F)) / F;
        if (a < 1.0f)
            for (Segment& s : segments)
                s.fade = 1.0f - a;
    }

    // Measured after the erase, so that dropped samples no longer widen the radius.
    UpdateRadius();
    return false;
}

void Obj::UpdateRadius()
{
    const vector3 p = MathHelp::GetTranslation(transform);
    float reach = trailWidth;
    for (const Segment& s : segments) {
        reach = std::max(reach, std::fabs(s.position.x - p.x));
        reach = std::max(reach, std::fabs(s.position.y - p.y));
        reach = std::max(reach, std::fabs(s.position.z - p.z));
    }
    SetCullingRadius(reach);
}

void Obj::Display(float)
{
    if (!IsVisible())
        return;
    if (Renderer* renderer = trail().GetRenderer())
        renderer->Queue(segments, trailLength);
}

}  // namespace FXTrail
