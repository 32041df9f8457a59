// Objects driven by a physics rigid body (base of formations and of meshed objects).
//
// Stand-in: the transform and velocities live in the body stand-in. The rigid-body issue completes the class (orientation cache, filters, save data).
#pragma once

#include "Source/Engine/Ent.h"

class RigidBody;

class EntRigidBody : public Ent {
public:
    EntRigidBody(EntType type, const char* name, bool saveable);
    EntRigidBody(EntType type, SaveGameData* data);
    ~EntRigidBody() override;

    EntRigidBody* getEntRigidBodyPtr() override { return this; }
    bool HasRigidBody() const override { return true; }

    vector3 getPosition() const override;
    matrix3 getCoordSys() const override;
    quat getCoordSysQuat() const override;
    vector3 getVelocity() const override;
    vector3 getAngularVelocity() const override;
    vector3 getOldPosition() const override;
    quat getOldCoordSysQuat() const override;
    vector3 getOldVelocity() const override;
    vector3 getOldAngularVelocity() const override;
    vector3 getUp() const override { return getCoordSys().GetRow(1); }
    void setPosition(const vector3& position) override;
    void setCoordSys(const quat& orientation) override;
    void setCoordSys(const matrix3& orientation) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;
    void setAngularVelocity(const vector3& velocity) override;
    bool isMoving() const override;
    bool isRotating() const override;
    void RemoveFromSimulation() override;

    void invalidateOrientationCache() { ++m_orientationCacheResets; }
    int orientationCacheResets() const { return m_orientationCacheResets; }
    void addForce(const vector3& force);
    RigidBody* getRigidBody() const { return m_body; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

protected:
    RigidBody* m_body;
    int m_orientationCacheResets = 0;

private:
    friend struct EntRigidBodySaveAccess;
};
