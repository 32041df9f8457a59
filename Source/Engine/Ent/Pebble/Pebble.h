// A decorative pebble: a small mesh of space rubble a level places. It takes no part in the
// simulation: never saved, never in the digest or the sync words.
#pragma once

#include <memory>

#include "Source/Engine/Ent/Pebble/PebbleDistribution.h"
#include "Source/Engine/EntOwnTransform.h"
#include "Source/Mathlib/matrix4.h"

class Camera;
class MeshRenderProxy;
struct MeshRenderWorkspace;

class Pebble : public EntOwnTransform<Ent> {
public:
    explicit Pebble(const char* typeName) : EntOwnTransform<Ent>(EntType::Pebble, typeName, true) {}
    bool isDeterministic() const override { return false; }

    // Stores the position, also in row 3 of the transform.
    void setPosition(const vector3& position) override;
    const matrix4& getTransform() const { return m_transform; }

    // Drawing, display only (the ship pass, game thread). Whether the mesh is drawn this frame:
    // never while culled; otherwise the soft dot at the position in the pebble's own colour
    // decides (it draws the dot beyond the mesh range and answers whether the mesh is in range).
    bool renderThisFrame();
    // Fills the workspace (untinted: full alpha and fade, no highlight markers; the transform, the
    // camera distance as distance and depth, the sub-views that see it and the type's level of
    // detail), sets up the shadows as the second kind with `shadowSlots` slots in use, and hands
    // the type's mesh to the proxy at the transform.
    void renderUpdateWS(float dt, MeshRenderProxy& proxy, int shadowSlots);
    // The light manager's lights that reach the bounding sphere, of its slots second, third and
    // from the fourth on (never the best one), at most 8; then the beams among `beams` (four
    // vector4 each) that reach it, when there are any.
    void renderUpdateWS_Lights(vector4* beams, int beamCount);
    // Pebbles draw through their render update only.
    void render(const Camera*, MeshRenderProxy&) {}
    // Made on first use by the drawing.
    MeshRenderWorkspace& getRenderWorkspace();
    uint32_t getCurrentLOD() const { return m_currentLOD; }

    // The kinds of lights a pebble takes, and how many.
    static constexpr uint32_t kLightKinds = 11;
    static constexpr int kMaxLights = 8;

private:
    matrix4 m_transform = matrix4::ident;
    std::shared_ptr<MeshRenderWorkspace> m_workspace;
    uint32_t m_currentLOD = 0;
};

// Makes a pebble of the type at the position (null without its type) and files it awake.
Pebble* SpawnPebble(const char* type, const vector3& position);
