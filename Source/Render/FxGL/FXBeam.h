// The beam: effect style 2, a textured ribbon from the object's origin along its Z axis whose
// length, width, colour, texture scroll, jitter, bend and start offset follow time arrays over the
// beam's life. Each drawn beam is one strip of segments, batched per type between RenderBegin and
// RenderEnd by the edition's renderer (FXBeamRenderer.h). Inner vertices are placed by a midpoint
// displacement that halves per level, drawn in pre-order from the effects' own generator (never a
// simulation stream), plus a parabolic bend. A beam may cast light: ExposeBeam gives the lit segment the ship pass lights hulls with.
//
// To keep the object inside its block, the time-array values of the beam's present age are not
// stored but evaluated when asked (Evaluate): the same age always gives the same values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"
#include "Source/Render/FxGL/FXRenderedType.h"

namespace FXBeam {

class Obj;
class Renderer;

class Type : public FXRenderedType<Type, Renderer> {
public:
    static constexpr int STYLE = FXManager::STYLE_Beam;
    explicit Type(const char* name);
    ~Type() override;

    int GetStyle() const override { return STYLE; }
    int GetBudget() const override { return 3; }
    float GetMaximumDuration() const override { return duration; }
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    void RenderStat() override;
    void LinkedFx(std::list<std::string>& names) const override { names.clear(); }
    FX_PROPERTY_ACCESS


    float duration = 5.0f;
    bool loop = false;
    int blending = 1;
    std::string texture = "Data:art/fx/point.tga";
    bool castLight = false;
    bool nonVisible = false;
    std::vector<TimeVector3> offset{{0.0f, vector3(0, 0, 0)}, {1.0f, vector3(0, 0, 0)}};
    std::vector<TimeFloat> lengthArray{{0.0f, 0.0f}, {1.0f, 1.0f}};
    std::vector<TimeFloat> noise{{0.0f, 0.0f}, {1.0f, 0.5f}};
    std::vector<TimeFloat> segments{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeFloat> uOffset{{0.0f, 0.0f}, {1.0f, 5.0f}};
    std::vector<TimeFloat> uRepeat{{0.0f, 1.0f}, {1.0f, 5.0f}};
    std::vector<TimeFloat> width{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeColour> light{{0.0f, vector4(0, 0, 0, 0)}, {1.0f, vector4(0, 0, 0, 0)}};
    float lightTrim = 0.0f;
    std::vector<TimeFloat> lightWidth{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeFloat> lightCurve{{0.0f, 2.5f}, {1.0f, 2.5f}};
    std::vector<TimeFloat> lightBoost{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeColour> colour{{0.0f, vector4(1, 0, 0, 1)}, {1.0f, vector4(0, 1, 0, 1)}};
    std::vector<TimeVector3> arc{{0.0f, vector3(0, 0, 0)}, {1.0f, vector3(0, 0, 0)}};
    float lengthEpsilon = 0.0f;
    float widthEpsilon = 0.0f;
    // Stored and listed; nothing draws by it where the edition does not draw far beams as lines.
    float lineDistance = -1.0f;
    // Listed where the edition's effect files set it; nothing draws by it.
    bool selfIlluminated = false;

    // Frame counters of the beams and vertices queued since the last RenderStat.
    static int s_queuedBeams;
    static int s_queuedVertices;

private:
    friend class Obj;
    // The edition's own properties, registered in their places among the shared ones: those after
    // the texture, and those after the width.
    void AddLookProperties();
    void AddLightProperties();
    FXPropOwner m_props;
};

// The beam's values at its present age.
struct State {
    float length = 0.0f;  // Length x (1 + length factor)
    float noise = 0.0f;
    uint16_t segments = 1;  // 1 to 15
    uint16_t lightTrim = 0;
    float uOffset = 0.0f;
    float uRepeat = 1.0f;
    float width = 0.0f;  // Width x (1 + width factor)
    vector4 colour = vector4(0, 0, 0, 0);
    vector3 lightColour = vector3(0, 0, 0);
    float lightWidth = 0.0f;
    float lightCurve = 0.0f;  // 0 while CastLight is off
    vector3 arc = vector3(0, 0, 0);
    vector3 offset = vector3(0, 0, 0);
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    void SetTransform(const matrix4& transform) override;
    vector3 GetCullingCenter() const override { return cullingCentre; }
    bool GetColour(vector4& out) const override;
    bool SetFadeT(float t) override
    {
        fadePosition = t;
        return true;
    }
    bool Update(float dt) override;
    void Display(float fade) override;
    bool ExposeBeam(vector4* out) const override;

    // The values of the present age (the defaults of State before the first update).
    State Evaluate() const;
    // The segment count a Segments value gives: rounded down, 0 becoming 1, above 15 becoming 15.
    static uint16_t SegmentCount(float value);
    // The start of the beam: the offset as a point in the object's frame.
    vector3 Origin(const vector3& offset) const;

    float elapsed = 0.0f;
    float lengthFactor = 0.0f;
    float widthFactor = 0.0f;
    float fadePosition = 1.0f;
    bool updated = false;
    vector3 cullingCentre = vector3(0.0f, 0.0f, 0.0f);

private:
    const Type& beam() const { return *static_cast<const Type*>(type); }
    // The age an update of dt seconds adds (the edition's own).
    float Step(float dt) const;
    void UpdateRadius(const State& s);
};

}  // namespace FXBeam

// The renderer is the edition's own; its users read it through the beam's header.
#include "Source/Render/FxGL/FXBeamRenderer.h"
