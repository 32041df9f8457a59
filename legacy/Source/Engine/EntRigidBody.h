// The legacy rigid-body object: an object carried by a physics rigid body (through EntWithMesh:
// ships, subsystems, missiles, resources). Its transform is the body's, read and set as in both
// editions (EntRigidBody_body.cpp); the legacy form has no filters, no last-step sweep and a
// post-restore that takes the orientation afresh.
//
// The object owns its body from construction (or restore) until RemoveFromSimulation or
// destruction and registers it with the physics engine meanwhile. A latched object is carried by
// another one with its own body switched off. Game thread only.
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
    bool restore(SaveGameData* data) override;
    // Ent's, then the orientation is taken afresh at its next reading.
    void postRestore() override;
    const char* saveToken() const override { return "EntRigidBody"; }
    EntRigidBody* getEntRigidBodyPtr() override { return this; }
    // A moved body moves the proxies; a latched object reads its orientation afresh each tick and
    // is let go once its carrier is gone while its body is off.
    bool update(float dt) override;
    void reloadStats() override { Ent::reloadStats(); }
    vector3 getPosition() const override { return m_rigidBody != nullptr ? m_rigidBody->getPosition() : vector3::zero; }
    vector3 getUp() const override { return getCoordSys().GetRow(1); }
    matrix3 getCoordSys() const override;
    quat getCoordSysQuat() const override;
    vector3 getVelocity() const override { return m_rigidBody != nullptr ? m_rigidBody->getVelocity() : vector3::zero; }
    vector3 getVelocityOfBSPosition(const vector3& bodyPoint) const override
    {
        return Ent::getVelocityOfBSPosition(bodyPoint);
    }
    vector3 getAngularVelocity() const override
    {
        return m_rigidBody != nullptr ? m_rigidBody->getAngularVelocity() : vector3::zero;
    }
    void resetTransform(const vector3& position, const matrix3& orientation) override { setTransform(position, orientation); }
    void setPosition(const vector3& position) override;
    void setCoordSys(const quat& orientation) override;
    void setCoordSys(const matrix3& orientation) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;
    void setAngularVelocity(const vector3& velocity) override;
    void setRandomAngularVelocity(float maxSpeed) override;
    vector3 getOldPosition() const override;
    quat getOldCoordSysQuat() const override;
    vector3 getOldVelocity() const override;
    vector3 getOldAngularVelocity() const override;
    bool isMoving() const override;
    bool isRotating() const override;
    void RemoveFromSimulation() override;
    bool HasRigidBody() const override { return true; }

    vector3 getHeading() const { return getCoordSys().GetRow(2); }
    void fullStop();
    void addForce(const vector3& force);
    // Takes the body out of the physics engine and deletes it; nothing without one.
    void RemoveAllSimData();
    void setLatched(const EntID& target);
    void unSetLatched();
    bool isLatched() const { return m_bLatched; }
    Ent* getWhatWeAreLatchedTo() const { return m_latchedObjectID.getEntPtr(); }
    void invalidateOrientationCache() { cacheFrame = -1; }
    // The frame the kept orientation was taken in; -1 when it is to be taken afresh.
    int32_t getOrientationCacheFrame() const { return cacheFrame; }
    RigidBody* getRigidBody() const { return m_rigidBody; }

protected:
    RigidBody* m_rigidBody = nullptr;
    // Both editions' transform reads it; the legacy game never holds the cache.
    static bool s_cacheFillsHeld;
    mutable matrix3 cachedCoordSys = matrix3::ident;
    mutable int32_t cacheFrame = -1;
    EntID m_latchedObjectID;
    bool m_bLatched = false;

private:
    static const SaveData s_rows[3];
};
