// The beam: effect style 2, a textured ribbon from the object's origin along its Z axis whose
// length, width, colour, texture scroll, jitter, bend and start offset follow time arrays over the
// beam's life. Each drawn beam is one triangle strip of up to 15 segments (layout 209: position
// with the full width in w, colour, texture coordinate, and the two blending flags), batched per
// type between RenderBegin and RenderEnd and drawn through the surface "fx_beam_basic". Inner
// vertex pairs are placed by a midpoint displacement that halves per level, drawn in pre-order
// from the process-wide MSVC-compatible generator (never a simulation stream), plus a parabolic
// bend. A beam may cast light: ExposeBeam gives the lit segment the ship pass lights hulls with.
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
#include "Source/Render/GL/gfxHeap.h"

class FXShader;
class Texture;
class TextureAnim;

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
    // Stored and listed; nothing draws by it.
    float lineDistance = -1.0f;

    // Frame counters of the beams and vertices queued since the last RenderStat.
    static int s_queuedBeams;
    static int s_queuedVertices;

private:
    friend class Obj;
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
    void UpdateRadius(const State& s);
};

// One strip's vertices: 12 floats each, at most 2 x 15 + 2.
struct Strip {
    static constexpr int kVertexFloats = 12;
    static constexpr int kMaxVertices = 32;
    float vertices[kMaxVertices][kVertexFloats] = {};
    uint16_t count = 0;
    float elapsed = 0.0f;
};

// What one displayed beam hands its renderer.
struct Parms {
    vector3 origin = vector3(0, 0, 0);
    vector3 axis = vector3(0, 0, 1);  // the object's Z row
    float baseLength = 1.0f;
    float scale = 1.0f;
    float elapsed = 0.0f;
    State state;
    float noiseAmplitude = 0.0f;
    float fadePosition = 1.0f;
};

// Texture corners and blending flags a strip is built with.
struct Look {
    float u0 = 0.0f, span = 1.0f, vA = 1.0f, vB = 0.0f;
    float alphaSource = 1.0f, destination = 1.0f;
};

// Builds a beam's strip seen from `eye`: 2 x segments + 2 vertices (pairs: P + S with vA, P - S
// with vB), the inner pairs by the jittered, bent halving. Draws 3 random numbers per inner pair
// when the noise amplitude is not 0. False (nothing built) with scale 0 or base length 0.
bool BuildStrip(const Parms& p, const Look& look, const vector3& eye, Strip& out);

class Renderer {
public:
    static constexpr int kRawLayout = 209;

    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Begin();
    void End();
    void Queue(const Obj& beam);

    FXShader* GetShader() const { return m_shader; }
    const vector3& Eye() const { return m_eye; }
    const std::vector<Strip>& Queued() const { return m_queue; }
    size_t QueuedCount() const { return m_used; }

private:
    const Type* m_type;
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    FXShader* m_shader = nullptr;
    dynHandle m_surface;
    dynHandle m_sceneDepth;
    vector3 m_eye = vector3(0, 0, 0);
    // Emptied, not freed, between frames: m_used strips of m_queue are this frame's.
    std::vector<Strip> m_queue;
    size_t m_used = 0;
};

}  // namespace FXBeam
