// Dust clouds and their groups in the legacy game. A dust cloud is a billboard cloud that hides
// the sensors of ships inside it and, once weapon hits have charged it, damages them with
// lightning; it is not a resource (nothing to harvest, no units). Clouds named alike form a group
// that remembers which squadrons were inside during the last second, for the mission scripts'
// inside and outside questions (the base of that record is shared with the nebula groups).
//
// The charge, the jump timer and the lightning hits are simulation state: the intervals come from
// the objects' deterministic stream. Every visual (lightning points, glow, the charged-lightning
// effects, the billboard's spin) draws from the display-only stream and never feeds back; those
// members are the record's last six and a deterministic save leaves them out. The cloud events
// published for the local player's ships reach only the interface and the speech. Game thread
// only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Ent/DustCloud/DustCloudGroup.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class DustCloudGroup;
class MeshRenderProxy;
class DustCloudStatic;
class SelTarg;
class Ship;

class DustCloud : public Ent {
public:
    // Joins the named group and is known to every player from the start.
    DustCloud(const char* groupName, const char* staticName);
    explicit DustCloud(SaveGameData* data);
    ~DustCloud() override;

    // "DustCloud": the twelve members (the last six in full saves only), then the object.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "DustCloud"; }
    bool isDeterministic() const override { return true; }

    // The charge, the charged-lightning effects, then the object's tick.
    bool update(float dt) override;
    vector3 getPosition() const override { return m_position; }
    void setPosition(const vector3& position) override;
    // The broad phase holds the box round the collision sphere.
    void UpdateCollisionProxies() override;

    using Ent::render;
    // Display: the billboard within the type's mesh distance (any distance in the sensors view),
    // fading over the last fifth of it, the glow falling with the drawn time.
    virtual void render(const Camera* camera, MeshRenderProxy& proxy);
    // The view's (DustCloudRender.cpp): the picking circle of the collision sphere round the
    // type's selection centre in the cloud's frame, for this camera; none before the cloud is
    // first seen. Drawing state, never saved.
    void computeSelTarg(const Camera* camera) override;
    SelTarg* getSelTarg() const override { return m_selTarg; }

    // Whether the level overrides the dust clouds' ambient colour (SetAmbientOverride), and that
    // colour.
    static bool GetAmbientOverride(vector4& colour) { return ambientOverride(&colour); }

    // An object touches the cloud: ships are hidden, counted inside the group and, in a charged
    // cloud, damaged once per mark.
    void doCollision(Ent* other);
    const vector4& getOwnColour() const { return m_colour; }
    float getEmissiveFactor() const { return m_emissiveFactor; }
    void setEmissiveFactor(float factor) { m_emissiveFactor = factor; }
    const vector3& getLightningPoint() const { return m_lightningPoint; }
    // Display: the glow falls with the time drawn; never below 0.
    void fadeGlow(float elapsed);

    float getRadius() const { return m_radius; }
    // The collision radius: the radius × the tuning's radiusScale.
    void setRadius(float radius);
    DustCloudGroup* getGroup() const { return m_dustCloudGroup; }
    void forgetGroup() { m_dustCloudGroup = nullptr; }
    const DustCloudStatic* getDustCloudStatic() const;
    BillboardRender& billboard() { return m_billboardRender; }
    const BillboardRender& billboard() const { return m_billboardRender; }

    // Jumps the charge to the neighbour with the best charge difference per distance whose charge
    // is lower by more than `minimumDifference`: both take the average.
    bool jumpToNeighbours(float minimumDifference, bool newStartPoint);

    // Makes a cloud of the type in the named group, turned by -rotationDegrees about its facing
    // axis, and files it awake. Null without its type.
    static DustCloud* Spawn(const char* groupName, const char* staticName, const vector3& position,
                            const vector3& velocity, const vector4& colour, float rotationDegrees, float radius);

    // The tuning's dust-cloud table (its defaults before a tuning is read).
    static const ITweak::DustCloudTweaks& tuning();

#include "Source/Engine/Ent/DustCloud/DustCloud_members.inl"
    // The defaults of a new cloud: the record's, a collision radius of 1000 × radiusScale.
    void defaultSettings();
    // The view's: lets go of the picking target.
    void releaseSelTarg();

    SelTarg* m_selTarg = nullptr;
};
