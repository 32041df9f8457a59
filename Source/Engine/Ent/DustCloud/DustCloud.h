// Dust clouds and their groups. A dust cloud is a harvestable resource that ships fly into: inside
// it they are hidden from enemy sensors; weapons fired into it charge it, and a charged cloud
// damages every ship in it and throws its charge on to a neighbouring cloud as lightning. Clouds
// named alike form a group that remembers which squadrons were inside during the last second, for
// the mission scripts' inside and outside questions (the base of that record is shared with the
// nebula groups).
//
// The charge, the jump timer and the lightning hits are simulation state: the intervals come from
// the objects' deterministic stream. Every visual (lightning points, glow, the charged-lightning
// effects, the billboard's spin) draws from a display-only stream and never feeds back. The cloud
// events published for the local player's ships reach only the interface and the speech. Game
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Ent/DustCloud/DustCloudGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class DustCloudGroup;
class MeshRenderProxy;
class DustCloudStatic;

class DustCloud : public Resource {
public:
    // Joins the named group (none for a null name) and is known to every player from the start.
    DustCloud(const char* groupName, const char* typeName, bool canBeToppedUp);
    // A cloud of no group.
    explicit DustCloud(const char* typeName) : DustCloud(nullptr, typeName, false) {}
    explicit DustCloud(SaveGameData* data);
    ~DustCloud() override;

    // "DustCloud": the twelve members (the visual ones in full saves only); then the resource.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "DustCloud"; }

    bool isLatchingResource() const override { return true; }
    bool isHaulingResource() const override { return false; }
    // Holds the ship at its slot's latch point, as an asteroid does.
    bool latchShip(Ship* ship) override;

    // One tick: the charge falls by a fixed amount, the jump check, the charged effects, then the
    // resource.
    bool update(float dt) override;


    // An object touches the cloud: ships are hidden, counted inside the group and, in a charged
    // cloud, damaged once per timer period.
    void doCollision(Ent* other);
    float getCharged() const { return m_currentCharge; }
    void setColour(const vector4& colour) { m_colour = colour; }
    float getEmissiveFactor() const { return m_emissiveFactor; }
    const vector3& getLightningPoint() const { return m_lightningPoint; }

    void setRadius(float radius);
    float getRadius() const { return m_radius; }
    vector3 getPosition() const override { return m_position; }
    void setPosition(const vector3& position) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    Collision::Sphere GetAOESphere() const override { return m_areaSphere; }
    void UpdateBoundingVolumes() override;
    void UpdateCollisionProxies() override;
    DustCloudGroup* getGroup() const { return m_dustCloudGroup; }
    void forgetGroup() { m_dustCloudGroup = nullptr; }
    const DustCloudStatic* getDustCloudStatic() const;
    BillboardRender& billboard() { return m_billboardRender; }
    // Its own effect ("res_" + its name) where that effect exists, then the radius again.
    void postCreateSetup();
    // Display: the glow falls with the drawn time; unless culled or drawn by its own effect, the
    // billboard (customRender). What the cloud pass calls.
    int32_t render(MeshRenderProxy& proxy);
    // Display: the billboard within the distance limit (drawFade), in getColour() with the glow
    // colour × glow, both alphas × the fade.
    void customRender(MeshRenderProxy& proxy);
    // Display: the glow falls with the time drawn; never below 0.
    void fadeGlow(float elapsed);
    // Display: how much of a dust cloud or nebula drawn by the billboard shows at that distance
    // from the camera: the limit is min(meshRenderLimit, 50000) × (sensors zoom × 3 + 1); nothing
    // beyond it, fading over its last fifth, full nearer.
    static float drawFade(float distance, float meshRenderLimit, float sensorsZoom);

    // Jumps the charge to the neighbour with the best charge difference per distance (ties: the
    // first found) whose charge is lower by more than `minimumDifference`: both take the average.
    bool jumpToNeighbours(float minimumDifference, bool newStartPoint);

    // Makes and files a dust cloud: the value as an asteroid's spawn; null without its type.
    static DustCloud* Spawn(const char* groupName, const char* type, const vector3& position, const vector3& velocity,
                            const vector4& colour, float rollDegrees, float radius, int32_t amount,
                            bool amountIsPercent, bool canBeToppedUp);

    // The tuning's dust-cloud table (its defaults before a tuning is read).
    static const ITweak::DustCloudTweaks& tuning();

#include "Source/Engine/Ent/DustCloud/DustCloud_members.inl"
    // Not saved.
    Collision::Sphere m_areaSphere;
    uint32_t m_effect = 0;
};
