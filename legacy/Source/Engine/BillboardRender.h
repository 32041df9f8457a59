// The legacy dust clouds', clouds' and nebulae's billboard: a model turned to face the camera that
// spins slowly about the facing axis. Each object owns one; the state is the simulation floor's
// (both editions' BillboardRender.cpp), the drawing the view's (BillboardRenderDraw.cpp).
//
// Only drawing reads or changes it, so it never feeds the simulation: a deterministic save writes
// none of it and a deterministic load reads none. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class HierarchyStatic;
class MeshInstance;
class MeshRenderProxy;

class BillboardRender : public Saveable {
public:
    // The wobble the objects pass (the tuning's) is not kept: every field starts at 0.
    explicit BillboardRender(float wobbleFrequency = 0.0f, float wobbleAmplitude = 0.0f);
    ~BillboardRender() override = default;

    // Draws the hierarchy facing the camera at the position, of the size, in the two tints, into
    // the proxy, knowing how far from the camera it is.
    void Render(MeshRenderProxy& proxy, const vector4& diffuseTint, const vector4& emissiveTint,
                const HierarchyStatic* hierarchy, const vector3& position, float size, float cameraDistance,
                const MeshInstance* instance);

    // The turn over a distorted frame time.
    void advance(float distortedStep) { m_rotation += distortedStep * m_spin; }

    // "m_phase", "m_rotation" and "m_spin" under "BillboardRender", in full saves only.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "BillboardRender"; }
    bool isDeterministic() const override { return false; }

    float m_phase = 0.0f;
    // Radians about the facing axis.
    float m_rotation = 0.0f;
    // Radians per second; only the objects' spawn sets it.
    float m_spin = 0.0f;
    // Not saved.
    float m_unused[2] = {0.0f, 0.0f};
};

// What the legacy view was asked to draw: one entry per billboard drawn, oldest first, kept until
// a test or frame empties it (the billboards' pixels come with the legacy render objects).
struct BillboardDraw {
    const BillboardRender* billboard;
    vector4 diffuse;
    vector4 emissive;
    const HierarchyStatic* hierarchy;
    vector3 position;
    float size;
    float cameraDistance;
    const MeshInstance* instance;
};
std::vector<BillboardDraw>& billboardDraws();
