// Objects driven by a physics rigid body: formations and, through EntWithMesh, ships, subsystems,
// missiles and resources.
//
// The object owns its RigidBody from construction (or restore) until RemoveFromSimulation or
// destruction, and registers it with the physics engine meanwhile. Its orientation matrix is
// computed from the body's quaternion at most once per universe frame (and again after an
// orientation setter). A latched object is carried by another object (the carrier's latch manager
// moves it) and its own body is switched off; the latch ends by itself once the carrier is gone.
// Game thread only.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/Physics/RigidBody.h"

struct SaveData;

class EntRigidBody : public Ent {
public:
    EntRigidBody(EntType type, const char* name, bool saveable);
    EntRigidBody(EntType type, SaveGameData* data);
    ~EntRigidBody() override;

    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "EntRigidBody"; }
    bool isDeterministic() const override { return true; }

    EntRigidBody* getEntRigidBodyPtr() override { return this; }
    bool HasRigidBody() const override { return true; }
    bool update(float dt) override;

    // Inline: asked many times a tick of every object (the broad phase, avoidance, controllers).
    vector3 getPosition() const override { return m_rigidBody != nullptr ? m_rigidBody->getPosition() : vector3::zero; }
    vector3 getUp() const override { return getCoordSys().GetRow(1); }
    matrix3 getCoordSys() const override;
    quat getCoordSysQuat() const override;
    vector3 getVelocity() const override { return m_rigidBody != nullptr ? m_rigidBody->getVelocity() : vector3::zero; }
    vector3 getAngularVelocity() const override
    {
        return m_rigidBody != nullptr ? m_rigidBody->getAngularVelocity() : vector3::zero;
    }
    vector3 getOldPosition() const override;
    quat getOldCoordSysQuat() const override;
    vector3 getOldVelocity() const override;
    vector3 getOldAngularVelocity() const override;
    // None before the body's first step: its previous record still holds the origin, not a place
    // the object has been.
    vector3 getLastStepMotion() const override;
    void setPosition(const vector3& position) override;
    void setCoordSys(const quat& orientation) override;
    void setCoordSys(const matrix3& orientation) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;
    void setAngularVelocity(const vector3& velocity) override;
    // Four draws from stream 7 (direction x, y, z, then speed), whatever the maximum.
    void setRandomAngularVelocity(float maxSpeed) override;
    bool isMoving() const override;
    bool isRotating() const override;
    bool passesFilter(SquadronFilterType type, const char* value, const char* value2) override;
    void RemoveFromSimulation() override;

    vector3 getHeading() const { return getCoordSys().GetRow(2); }
    void fullStop();
    // Takes the body out of the physics engine and deletes it; nothing without one.
    void RemoveAllSimData();
    void setLatched(const EntID& target);
    void unSetLatched();
    bool isLatched() const { return m_bLatched; }
    Ent* getWhatWeAreLatchedTo() const { return m_latchedObjectID.getEntPtr(); }

    // Outside code that pushes the body (radius damage) calls it.
    void invalidateOrientationCache() { cacheFrame = -1; }

    // While one lives, reading an orientation fills no cache. The orientation is kept once a frame
    // from its first reading, so a reading that only some peers make (the local player's order
    // feedback, inside a frame before the physics step) would change what the simulation reads
    // later in that frame.
    class HoldCacheFills {
    public:
        HoldCacheFills() : m_was(s_cacheFillsHeld) { s_cacheFillsHeld = true; }
        ~HoldCacheFills() { s_cacheFillsHeld = m_was; }
        HoldCacheFills(const HoldCacheFills&) = delete;
        HoldCacheFills& operator=(const HoldCacheFills&) = delete;

    private:
        bool m_was;
    };
    // Adds a force from outside a step: it reaches the body's next step.
    void addForce(const vector3& force);
    RigidBody* getRigidBody() const { return m_rigidBody; }

protected:
    RigidBody* m_rigidBody = nullptr;
    static bool s_cacheFillsHeld;
    mutable matrix3 cachedCoordSys = matrix3::ident;
    mutable int32_t cacheFrame = -1;
    EntID m_latchedObjectID;
    bool m_bLatched = false;

private:
    static const SaveData s_rows[5];
};
