// Nebulae and their groups in the legacy game. A nebula is a large billboard cloud placed by a
// level, not a resource: ships inside lose their sensors, may be irradiated and damaged, and take
// the nebula type's multipliers and abilities. Nebulae named alike form a group that damages the
// squadrons inside during the last second, can fade the whole group out and kill it, and answers
// the scripts' inside and outside questions.
//
// Damage and the fade's clock are simulation state; the fade's drawn level, the billboard and the
// colour are display only (a deterministic save leaves them out). Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/NebulaGroup.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class MeshRenderProxy;
class NebulaGroup;
class NebulaStatic;

class Nebula : public EntWithMesh {
public:
    // Joins the named group, unselectable, known to every player.
    Nebula(const char* groupName, const char* staticName);
    explicit Nebula(SaveGameData* data);
    ~Nebula() override;

    // "Nebula": its six members (the fade, the billboard and the colour in full saves only), then
    // the mesh object.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "Nebula"; }
    bool isDeterministic() const override { return true; }
    bool update(float dt) override { return EntWithMesh::update(dt); }
    // The broad phase holds the box round the collision sphere.
    void UpdateCollisionProxies() override;
    // Display: the billboard within the type's mesh distance (any distance in the sensors view) in
    // the colour × the group's fade.
    void customRender(const Camera* camera, MeshRenderProxy& proxy) override;

    static bool GetAmbientOverride(vector4& colour) { return ambientOverride(&colour); }


    // The collision radius: the radius × the tuning's radiusScale.
    void setRadius(float radius);
    const BillboardRender& billboard() const { return m_billboardRender; }

    // Makes a nebula of the type in the named group at the position, turned by -rotationDegrees
    // about z, and files it awake. Null without its type.
    static Nebula* Spawn(const char* groupName, const char* staticName, const vector3& position, const vector4& colour,
                         float rotationDegrees, float radius);

private:
    static constexpr int32_t kDisplayStream = 17;
    static float radiusScale();
    // Display: the billboard's spin and phase.
    void randomizeVisual();


#include "Source/Engine/Ent/Nebula/Nebula_members.inl"
};
