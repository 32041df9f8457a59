// A decorative pebble of the legacy game: a small rock a level places, drawn as its type's mesh
// near the camera and as a point farther away. It takes no part in the simulation (not
// deterministic) and is always in the render list.
#pragma once

#include "Source/Engine/Ent/Pebble/PebbleDistribution.h"
#include "Source/Engine/EntOwnTransform.h"
#include "Source/Mathlib/matrix4.h"

class Camera;
class MeshRenderProxy;

class Pebble : public EntOwnTransform<Ent> {
public:
    explicit Pebble(const char* staticName);
    ~Pebble() override = default;
    bool isDeterministic() const override { return false; }
    // Stores the position, also in the transform's fourth row.
    void setPosition(const vector3& position) override;
    const matrix4& getTransform() const { return m_transform; }

    using Ent::render;
    // Display: in the sensors view a point that never fades below the type's SMFadeMinAlpha; else
    // the mesh nearer than meshRenderLimit, a point fading out towards dotRenderLimit, nothing
    // beyond.
    virtual void render(const Camera* camera, MeshRenderProxy& proxy);

private:
    matrix4 m_transform = matrix4::ident;
};

// Makes a pebble of the type at the position (null without its type) and files it awake.
Pebble* SpawnPebble(const char* staticName, const vector3& position);
