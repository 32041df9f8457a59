// A decorative cloud of the legacy game: a coloured billboard a level places. It takes no part in
// the simulation (not deterministic, so no deterministic save or digest holds it), is always in
// the render list, and its spin and phase draw from the display-only stream.
#pragma once

#include "Source/Engine/Ent/Cloud/CloudLook.h"
#include "Source/Engine/EntOwnTransform.h"

class Camera;
class MeshRenderProxy;

class Cloud : public EntOwnTransform<Ent>, public CloudLook {
public:
    explicit Cloud(const char* staticName);
    ~Cloud() override = default;
    bool isDeterministic() const override { return false; }
    void setPosition(const vector3& position) override;

    using Ent::render;
    // Display: the billboard in the cloud's colour, no glow; nothing when hidden or (sensors view
    // off) beyond the type's mesh distance.
    virtual void render(const Camera* camera, MeshRenderProxy& proxy);

    // Makes a cloud of the type at the position, turned by -rotationDegrees about its facing axis,
    // of the radius (its collision radius too), and files it awake. Null without its type.
    static Cloud* Spawn(const char* staticName, const vector3& position, const vector4& colour, float rotationDegrees,
                        float radius);

    // The radius, which is its collision radius too.
    void setRadius(float radius);
};
