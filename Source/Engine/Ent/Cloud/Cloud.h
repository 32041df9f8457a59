// A decorative cloud: a large translucent billboard a level places. It takes no part in the
// simulation: it is never saved, never in the digest or the sync words, and its visual variety
// draws from a display-only stream.
#pragma once

#include "Source/Engine/Ent/Cloud/CloudLook.h"
#include "Source/Engine/EntOwnTransform.h"

class MeshRenderProxy;

class Cloud : public EntOwnTransform<Ent>, public CloudLook {
public:
    explicit Cloud(const char* typeName);
    bool isDeterministic() const override { return false; }

    // Makes a cloud of the type at the position (null without its type) and files it awake.
    static Cloud* Spawn(const char* typeName, const vector3& position, const vector4& colour, float rollDegrees,
                        float radius);

    void setPosition(const vector3& position) override;
    // The bounding radius becomes r × (the mesh sphere's distance from the origin + its radius),
    // or r without a mesh.
    void setRadius(float radius);
    // Display: the type's mesh as a billboard at the position in the cloud's colour, no glow, the
    // radius as its size; nothing when culled or (sensors view off) beyond the type's mesh range.
    void render(MeshRenderProxy& proxy);
    // Drawn this frame: not culled, and within the type's mesh range unless the sensors view is on.
    bool shouldDraw(bool culled, bool sensorsView, float distanceToCamera) const;
};
