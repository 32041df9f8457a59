// The physics body of rigid-body objects (ships, subsystems, missiles, resources, formations).
//
// Two state records alternate: the current one is what getters read and setters write; the other
// holds the previous tick's state until the next step overwrites it. Forces and torques are
// accelerations (no mass or inertia). Added from outside they wait in m_force / m_torque for the
// next step; added by an attached controller during the step they go to the controller
// accumulators and reach that same step.
//
// Owned by its simulation object (EntRigidBody), registered with the physics engine while it
// exists. Controllers are attached, not owned. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Mathlib/vector3.h"

class RigidBodyController;

// 19 floats, stored whole in saved games.
struct RigidBodyState {
    vector3 position;
    vector3 velocity;
    quat orientation = quat::identity;
    vector3 angularVelocity;  // radians per second, in the body's own frame
    vector3 force;            // the linear acceleration of the step that produced this state
    vector3 torque;           // its angular acceleration
};
static_assert(sizeof(RigidBodyState) == 76, "a saved rigid-body state is 76 bytes");

class RigidBody : public PhysicsObject {
public:
    // The name is not kept; `link` as for every saved object.
    RigidBody(const char* name, bool link);
    explicit RigidBody(SaveGameData* data);
    ~RigidBody() override;
    // From a pool of their own, so that the physics step, which walks them in creation order,
    // reads them one after another in memory rather than scattered among every other object.
    static void* operator new(size_t size);
    static void operator delete(void* slot, size_t size);

    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    // Reads the whole chunk aside and takes it only when every member read well.
    bool restore(SaveGameData* data) override;
    // Points the state pointers at the records m_currentIsZero names.
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "RigidBody"; }
    bool isDeterministic() const override { return true; }
    void simulateTimeStep(float dt) override;
    void warmForStep(int stage) const override;

    // Inside a step (a controller thrusting) to the step's own sums, else kept for the next step.
    // Inline: every controller calls them for each of its six axes every step.
    [[gnu::always_inline]] void addForce(const vector3& force)
    {
        if (m_inSimulation)
            m_controllerForce += force;
        else
            m_force += force;
    }
    [[gnu::always_inline]] void addTorque(const vector3& torque)
    {
        if (m_inSimulation)
            m_controllerTorque += torque;
        else
            m_torque += torque;
    }
    void setPosition(const vector3& position) { m_currentState->position = position; }
    void setOrientation(const quat& orientation) { m_currentState->orientation = orientation; }
    void setOrientation(const matrix3& orientation) { m_currentState->orientation = physQuatFromCoordSys(orientation); }
    void setVelocity(const vector3& velocity) { m_currentState->velocity = velocity; }
    void setAngularVelocity(const vector3& velocity) { m_currentState->angularVelocity = velocity; }
    // Replace (not add to) the velocities added for the next step only.
    void setAdditionalVelocity(const vector3& velocity) { m_additionalVelocity = velocity; }
    void setAdditionalAngularVelocity(const vector3& velocity) { m_additionalAngularVelocity = velocity; }
    const vector3& getAdditionalVelocity() const { return m_additionalVelocity; }
    void setDamping(bool linear, bool angular);
    // Velocities, forces and torques of both records and the controller accumulators become zero;
    // the outside accumulators keep what was added.
    void stop();
    bool hasMoved() const
    {
        if (m_currentState == nullptr || m_nextState == nullptr || !m_simulationEnabled)
            return false;
        return m_currentState->position != m_nextState->position ||
               m_currentState->orientation != m_nextState->orientation;
    }
    void copyBodyStates();
    void swapBodyStates();
    void addController(RigidBodyController* controller);
    void removeController(RigidBodyController* controller);
    void removeAllControllers();

    const RigidBodyState& current() const { return *m_currentState; }
    const RigidBodyState& previous() const { return *m_nextState; }
    const vector3& getPosition() const { return m_currentState->position; }
    const vector3& getVelocity() const { return m_currentState->velocity; }
    const quat& getOrientation() const { return m_currentState->orientation; }
    const vector3& getAngularVelocity() const { return m_currentState->angularVelocity; }
    const vector3& pendingForce() const { return m_force; }
    const vector3& pendingTorque() const { return m_torque; }
    const std::vector<RigidBodyController*>& controllers() const { return m_controllers; }
    bool currentIsZero() const { return m_currentIsZero; }
    // True once the body has taken a step (a restored body counts as stepped: its saved previous
    // state is its own).
    bool hasStepped() const { return m_stepped; }

private:
    void applyForcesAndTorques(float dt);
    void solveEuler(float dt);
    void PointStates();

    // The state pointers and flags first, beside the base's flags: the tick's check whether the
    // body moved then reads three cache lines of it instead of four.
    RigidBodyState* m_nextState;
    RigidBodyState* m_currentState;
    bool m_currentIsZero = true;
    bool m_inSimulation = false;
    bool m_linearDamping = false;
    bool m_angularDamping = false;
    bool m_stepped = false;  // not saved: see hasStepped
    RigidBodyState m_bodystates[2];
    vector3 m_force;
    vector3 m_torque;
    vector3 m_controllerForce;
    vector3 m_controllerTorque;
    vector3 m_additionalVelocity;
    vector3 m_additionalAngularVelocity;
    std::vector<RigidBodyController*> m_controllers;
    // The first of m_controllers (null without one), kept in the body itself: nearly every body has
    // exactly one controller, which the step then reaches without first reading the list's own
    // memory, one dependent load fewer per body where the heap has put the two far apart.
    RigidBodyController* m_firstController = nullptr;

    void NoteFirstController() { m_firstController = m_controllers.empty() ? nullptr : m_controllers.front(); }

    friend struct RigidBodySaveRows;
};
