// A model hierarchy drawn as a camera-facing billboard that turns slowly about its facing axis:
// how dust clouds, clouds and nebulae are drawn. The objects own one each and hand their meshes
// to the cloud pass's proxy through it like any render model.
//
// Only drawing reads or changes it (the turn advances with the drawn time), so it never feeds the
// simulation: it is saved with full saves only and a deterministic save or restore skips it. The
// state lives with the objects (the simulation floor, BillboardRender.cpp); the drawing is the
// view's (BillboardRenderDraw.cpp). Game thread only.
#pragma once

#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class HierarchyStatic;
class MeshInstance;
class MeshRenderProxy;

class BillboardRender : public Saveable {
public:
    // Phase, turn and spin start at 0. This edition keeps no orbit: the two arguments (the
    // tuning's wobble) change nothing and the orbit stays 0 (BillboardRender_orbit.cpp; an
    // edition whose billboards circle keeps them as period and radius).
    explicit BillboardRender(float wobbleFrequency = 0.0f, float wobbleAmplitude = 0.0f);
    ~BillboardRender() override = default;

    // Writes the tints into every surface instance of the mesh instance, advances the turn by the
    // distorted frame time × the spin, and draws the hierarchy (when there is one) facing the
    // camera at `position`, scaled by (grow + 1) × size, into the proxy at level 0.
    void Render(MeshRenderProxy& proxy, const vector4& diffuseTint, const vector4& emissiveTint,
                const HierarchyStatic* hierarchy, const vector3& position, float size, float grow,
                const MeshInstance* instance);

    // The billboard's world matrix: rows right, up, forward (forward from the camera to the
    // billboard, (0, 0, 1) when they coincide; right = cameraDirection × forward, or cameraUp ×
    // forward when the direction is parallel to forward, (0, 0, 1) when that is zero too; up =
    // forward × right), turned about the forward axis by `rotation`, scaled uniformly by
    // (grow + 1) × size, the position in row 3.
    static matrix4 Placement(const vector3& cameraPosition, const vector3& cameraDirection, const vector3& cameraUp,
                             const vector3& position, float rotation, float size, float grow);

    // The turn over a distorted frame time: the rotation grows by step × spin.
    void advance(float distortedStep) { m_rotation += distortedStep * m_spin; }

    // Type 1 (deterministic state only) writes nothing and succeeds; otherwise "m_phase",
    // "m_rotation" and "m_spin" under "BillboardRender".
    bool save(SaveGameData* data, SaveType type) override;
    // Reads them back, unless the data is a deterministic save (then nothing is read).
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "BillboardRender"; }
    bool isDeterministic() const override { return false; }

    float m_phase = 0.0f;
    // Radians about the facing axis.
    float m_rotation = 0.0f;
    // Radians per second; only the objects' spawn sets it.
    float m_spin = 0.0f;
    // Seconds a circle about the position takes (0 or less: none) and its radius; not saved.
    // Only an edition whose billboards circle sets them.
    float m_orbitPeriod = 0.0f;
    float m_orbitRadius = 0.0f;

    // The last matrix drawn with (the identity before the first draw); not saved.
    matrix4 lastPlacement = matrix4::ident;
};
