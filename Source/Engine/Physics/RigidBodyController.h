// The base of the flight controllers: attached to a rigid body, it adds forces and torques inside
// every step of that body. The controller does not own the body, nor the body the controller;
// whoever attaches one detaches it before either goes away (the body's destructor detaches all).
#pragma once

#include "Source/Engine/SaveGameData.h"

class RigidBody;

class RigidBodyController : public SaveObject {
public:
    RigidBodyController() : SaveObject(true) {}
    explicit RigidBodyController(SaveGameData*) : SaveObject(true) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "RigidBodyController"; }
    bool isDeterministic() const override { return true; }
    // Called inside the body's step: adds through RigidBody::addForce / addTorque.
    virtual void applyForcesAndTorques(float dt) = 0;

    void setRigidBody(RigidBody* body) { m_rigidBody = body; }
    bool isControllingRigidBody() const { return m_rigidBody != nullptr; }
    RigidBody* getRigidBody() const { return m_rigidBody; }

protected:
    RigidBody* m_rigidBody = nullptr;

private:
    static const SaveData s_rows[1];
};
