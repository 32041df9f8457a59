// The lens-flare effect: style 8 puts one flare of the lens-flare manager into the scene for the
// life of the effect, at the effect's position or, for a flare on the sky (Infinite), in the
// direction of the effect's first position seen from the world origin, never moved after. The
// effect sets the flare's fade (the alpha of Colour; its red, green and blue are not used) and its
// scale (Radius times the object's scale) each update; loading the flare file, the occlusion test
// and the drawing are the manager's. A flare file that cannot load gives no flare (id 0): the
// effect still ages and ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"

namespace FXLensFlare {

class Type : public FXPlacingType {
public:
    static constexpr int STYLE = FXManager::STYLE_LensFlare;
    explicit Type(const char* name);
    int GetStyle() const override { return STYLE; }
    float GetMaximumDuration() const override { return duration; }
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    // Loads the flare file into the manager's cache (a flare made and at once deleted).
    void Precache() override;
    FX_PROPERTY_ACCESS

    std::vector<TimeFloat> radius{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeColour> colour{{0.0f, vector4(1, 0, 0, 1)}, {1.0f, vector4(0, 1, 0, 1)}};
    std::string lensFlare;
    float duration = 5.0f;
    bool infinite = false;

private:
    FXPropOwner m_props;
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    void SetTransform(const matrix4& transform) override;
    void SetVisible(bool visible) override;
    bool Update(float dt) override;
    void Display(float) override {}

    float age = 0.0f;
    float radius = 0.0f;
    vector4 colour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    bool directionSet = false;
    // The lens-flare manager's object id (0: none).
    uintptr_t flare = 0;

private:
    const Type& flare_type() const { return *static_cast<const Type*>(type); }
};

}  // namespace FXLensFlare
