// Light effects (style 6) draw nothing: each object owns one point light of the light manager and
// moves it with the effect every update, with the colour, range and offset of its time arrays and
// an optional triangle-wave flicker of its intensity. Lights are rationed by priority: a type
// whose priority is above the manager's maximum light priority runs without a light.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"

namespace FXLight {

class Type : public FXPlacingType {
public:
    static constexpr int STYLE = FXManager::STYLE_Light;
    explicit Type(const char* name);
    int GetStyle() const override { return STYLE; }
    float GetMaximumDuration() const override { return duration; }
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    FX_PROPERTY_ACCESS

    std::vector<TimeFloat> radius{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeColour> colour{{0.0f, vector4(1.0f, 1.0f, 1.0f, 1.0f)}, {1.0f, vector4(1.0f, 1.0f, 1.0f, 1.0f)}};
    std::vector<TimeVector3> offset{{0.0f, vector3(0.0f, 0.0f, 0.0f)}, {1.0f, vector3(0.0f, 0.0f, 0.0f)}};
    bool loop = false;
    float duration = 5.0f;
    int priority = 0;
    float hz = 25000.0f;
    float range = 1.0f;

private:
    // Registers the six properties both editions read, then the edition's flicker, if any
    // (FXLight_flicker.cpp).
    void SetProperties();
    void AddFlickerProperties();
    FXPropOwner m_props;
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    bool Update(float dt) override;
    void Display(float) override {}

    // The flicker's intensity factor at the light's clock: 1 without flicker (Range 1), else a
    // triangle wave between 2 - Range at whole cycles and Range at half cycles.
    static float IntensityFactor(float clock, float hz, float range);

    float age = 0.0f;
    float flickerClock = 0.0f;
    vector4 colour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    float radius = 0.0f;
    vector3 offset = vector3(0.0f, 0.0f, 0.0f);
    // The owned point light, or the light manager's invalid handle.
    uint32_t light = 0;

private:
    const Type& light_type() const { return *static_cast<const Type*>(type); }
    // Moves the owned light, when it still exists, to the position with the colour as its diffuse
    // and an attenuation reaching the radius.
    void UpdateLight(const vector3& position, const vector4& colour, float radius);
    // The edition's flicker (FXLight_flicker.cpp): its clock advanced by an update, the colour the
    // light takes from the effect's, and what the effect's reach sets (its culling radius, and its
    // collision radius where objects have one).
    void AdvanceFlicker(float dt);
    vector4 LightColour() const;
    void SetReach(float reach);
};

}  // namespace FXLight
