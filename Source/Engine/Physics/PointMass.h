// A body with forces but no orientation. Nothing in this edition makes one: it exists so that a
// saved game holding one (and its controllers) can be restored and stepped.
#pragma once

#include <vector>

#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector3.h"

class PointMass;

// 36 bytes, stored whole.
struct PointMassState {
    vector3 position;
    vector3 velocity;
    vector3 force;
};
static_assert(sizeof(PointMassState) == 36, "a saved point-mass state is 36 bytes");

class PointMassController : public SaveObject {
public:
    PointMassController() : SaveObject(true) {}
    // The force hook, called inside the point mass's step.
    virtual void applyForces(float dt) = 0;
    void setPointMass(PointMass* pointMass) { m_pointMass = pointMass; }
    bool isControllingPointMass() const { return m_pointMass != nullptr; }

protected:
    PointMass* m_pointMass = nullptr;
};

class PointMass : public PhysicsObject {
public:
    explicit PointMass(SaveGameData* data);
    ~PointMass() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "PointMass"; }
    bool isDeterministic() const override { return true; }
    void simulateTimeStep(float dt) override;

    // Inside a step, to the controller accumulator; otherwise to the outside one.
    void addForce(const vector3& force);
    void removeAllControllers();
    const PointMassState& current() const { return *m_currentState; }
    const PointMassState& previous() const { return *m_nextState; }

private:
    void PointStates();

    float m_massInv = 0.1f;
    PointMassState m_bodystates[2];
    PointMassState* m_nextState;
    PointMassState* m_currentState;
    bool m_currentIsZero = true;
    vector3 m_force;
    vector3 m_controllerForce;
    std::vector<PointMassController*> m_controllers;
    bool m_inSimulation = false;

    static const SaveData s_rows[4];
    friend struct PointMassSaved;
};
