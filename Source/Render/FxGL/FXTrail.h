// The trail: effect style 3, a ribbon left behind a moving effect object. Each update samples where
// the object is; the samples of the last `Length` seconds are drawn as one strip (by the
// edition's renderer, FXTrailRenderer.h) whose colour runs from the head colour at the object to
// the tail colour at the oldest point. The ribbon faces the camera (billboard) or lies along the
// object's X axis as it was at each sample.
// A trail lives `Duration` seconds and fades out over the last `FadeOutTime` share of that life;
// stopping it does not shorten it. Randomness comes from the effects' own generator, never from
// a simulation stream.
//
// The newest sample is a live head that moves with the object; a frozen copy of it is left
// behind whenever it is more than 0.1 s newer than the sample before it, so a trail holds about
// ten samples a second of its length whatever the frame rate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"
#include "Source/Render/FxGL/FXRenderedType.h"

namespace FXTrail {

class Obj;
class Renderer;

// One sample of a trail.
struct Segment {
    float time = 0.0f;
    vector3 position = vector3(0.0f, 0.0f, 0.0f);
    // The object's X axis at the sample (the ribbon's side when it is not a billboard).
    vector3 side = vector3(1.0f, 0.0f, 0.0f);
    // Minus the direction of movement at the sample.
    vector3 back = vector3(0.0f, -1.0f, 0.0f);
    float halfWidth = 0.5f;
    float fade = 0.0f;
};

class Type : public FXRenderedType<Type, Renderer> {
public:
    static constexpr int STYLE = FXManager::STYLE_Trail;
    // Segments are frozen at most this often (seconds of trail time).
    static constexpr float kFreezeInterval = 0.1f;

    explicit Type(const char* name);
    ~Type() override;

    int GetStyle() const override { return STYLE; }
    int GetBudget() const override { return 4; }
    // A trail's own life does not count: what starts it keeps it.
    float GetMaximumDuration() const override { return 0.5f; }
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    void RenderStat() override;
    void LinkedFx(std::list<std::string>& names) const override { names.clear(); }
    FX_PROPERTY_ACCESS

    float length = 1.0f;
    float width = 1.0f;
    int blending = 1;
    std::string texture = "Data:art/fx/point.tga";
    vector4 colourHead = vector4(0.0f, 0.0f, 1.0f, 1.0f);
    vector4 colourTail = vector4(1.0f, 0.0f, 0.0f, 1.0f);
    bool billboard = true;
    // Stored and listed; nothing in the trail reads them.
    float deathRate = 1.0f;
    float lineDistance = -1.0f;
    // A share of the trail's duration, whatever its description says.
    float fadeOutTime = 1.0f;
    float duration = 100.0f;
    float lengthEpsilon = 0.0f;
    float durationEpsilon = 0.0f;
    float widthEpsilon = 0.0f;

private:
    FXPropOwner m_props;
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    // The trail's clock runs at the update's own step and it ends only at its duration: the stop
    // flag, the rate, the length and the offset are not read.
    bool Update(float dt) override;
    void Display(float fade) override;
    // The culling radius: the farthest any segment lies from the object along one axis, at least
    // the trail's width.
    void UpdateRadius();

    float elapsed = 0.0f;
    // Length (seconds), width and duration with their random factors drawn at creation.
    float trailLength = 0.0f;
    float trailWidth = 0.0f;
    float duration = 0.0f;
    vector3 lastPosition = vector3(0.0f, 0.0f, 0.0f);
    vector3 direction = vector3(0.0f, 1.0f, 0.0f);
    // Oldest first; from the first update on at least two.
    std::vector<Segment> segments;

private:
    const Type& trail() const { return *static_cast<const Type*>(type); }
};

}  // namespace FXTrail

// The renderer is the edition's own; its users read it through the trail's header.
#include "Source/Render/FxGL/FXTrailRenderer.h"
