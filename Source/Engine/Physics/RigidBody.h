// The physics body of rigid-body objects (ships, subsystems, missiles, resources, formations).
//
// Two state records alternate: the current one is what getters read and setters write; the other
// holds the previous tick's state until the next step overwrites it. Forces and torques are
// accelerations (no mass or inertia). Added from outside they wait in m_force / m_torque for the
// next step; added by an attached controller during the step they go to the step's controller
// accumulators and reach that same step. Only one body steps at a time, so those accumulators are
// the engine's, not each body's.
//
// The body is laid out for the step, which reads and writes all of it: the flags share the base's
// last line, the two state records and the accumulators follow, and the whole body is 256 bytes on
// a line boundary, four cache lines.
//
// Owned by its simulation object (EntRigidBody), registered with the physics engine while it
// exists. Controllers are attached, not owned. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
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

class alignas(64) RigidBody : public PhysicsObject {
public:
    // The name is not kept; `link` as for every saved object.
    RigidBody(const char* name, bool link);
    explicit RigidBody(SaveGameData* data);
    ~RigidBody() override;

    bool save(SaveGameData* data, SaveType type) override;
    // Reads the whole chunk aside and takes it only when every member read well.
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "RigidBody"; }
    bool isDeterministic() const override { return true; }
    void simulateTimeStep(float dt) override;
    void warmForStep(int stage) const override;

    // Inside the body's step, to the step's controller accumulator; otherwise to the outside one.
    void addForce(const vector3& force)
    {
        if (m_inSimulation)
            s_controllerForce += force;
        else
            m_force += force;
    }
    void addTorque(const vector3& torque)
    {
        if (m_inSimulation)
            s_controllerTorque += torque;
        else
            m_torque += torque;
    }
    void setPosition(const vector3& position)
    {
        currentState().position = position;
        m_movedState = kMovedUnknown;
    }
    void setOrientation(const quat& orientation)
    {
        currentState().orientation = orientation;
        m_movedState = kMovedUnknown;
    }
    void setOrientation(const matrix3& orientation) { setOrientation(physQuatFromCoordSys(orientation)); }
    void setVelocity(const vector3& velocity) { currentState().velocity = velocity; }
    void setAngularVelocity(const vector3& velocity) { currentState().angularVelocity = velocity; }
    // Replace (not add to) the velocities added for the next step only.
    void setAdditionalVelocity(const vector3& velocity) { m_additionalVelocity = velocity; }
    void setAdditionalAngularVelocity(const vector3& velocity) { m_additionalAngularVelocity = velocity; }
    const vector3& getAdditionalVelocity() const { return m_additionalVelocity; }
    void setDamping(bool linear, bool angular);
    // Velocities, forces and torques of both records and the controller accumulators become zero;
    // the outside accumulators keep what was added.
    void stop();
    // Whether the position or orientation differs between the two records. The step keeps the
    // answer while it has the records at hand, so that the tick's question reads only the first
    // line; anything else that writes them forgets it.
    bool hasMoved() const
    {
        if (!m_simulationEnabled)
            return false;
        if (m_movedState != kMovedUnknown)
            return m_movedState == kMovedYes;
        return RecordsDiffer();
    }
    void copyBodyStates();
    void swapBodyStates();
    void addController(RigidBodyController* controller);
    void removeController(RigidBodyController* controller);
    void removeAllControllers();

    const RigidBodyState& current() const { return RecordAt(m_currentOffset); }
    const RigidBodyState& previous() const { return RecordAt(sizeof(RigidBodyState) - m_currentOffset); }
    const vector3& getPosition() const { return current().position; }
    const vector3& getVelocity() const { return current().velocity; }
    const quat& getOrientation() const { return current().orientation; }
    const vector3& getAngularVelocity() const { return current().angularVelocity; }
    const vector3& pendingForce() const { return m_force; }
    const vector3& pendingTorque() const { return m_torque; }
    const std::vector<RigidBodyController*>& controllers() const { return m_controllers; }
    bool currentIsZero() const { return m_currentIsZero; }
    // True once the body has taken a step (a restored body counts as stepped: its saved previous
    // state is its own).
    bool hasStepped() const { return m_stepped; }

private:
    void applyForcesAndTorques(float dt, RigidBodyState& next, const RigidBodyState& now);
    // One step into the next record; also sets m_movedState for the records as they will be once
    // the step names the next record current.
    void solveEuler(float dt);
    // The record `offset` bytes into m_bodystates (0 or one record's size).
    const RigidBodyState& RecordAt(size_t offset) const
    {
        return *reinterpret_cast<const RigidBodyState*>(reinterpret_cast<const char*>(m_bodystates) + offset);
    }
    RigidBodyState& currentState() { return const_cast<RigidBodyState&>(current()); }
    RigidBodyState& nextState() { return const_cast<RigidBodyState&>(previous()); }
    // m_currentIsZero and the offset it gives, together.
    void SetCurrentIsZero(bool zero)
    {
        m_currentIsZero = zero;
        m_currentOffset = zero ? 0 : static_cast<uint8_t>(sizeof(RigidBodyState));
    }
    bool RecordsDiffer() const
    {
        const RigidBodyState& now = current();
        const RigidBodyState& before = previous();
        return now.position != before.position || now.orientation != before.orientation;
    }

    // The flags first, in the base's tail beside its flag: the states then start in the first
    // line, and the tick's check whether the body moved reads three lines of it.
    bool m_currentIsZero = true;  // names the current record
    bool m_inSimulation = false;
    bool m_linearDamping = false;
    bool m_angularDamping = false;
    bool m_stepped = false;  // not saved: see hasStepped
    // What hasMoved answers, kept by the step (not saved).
    enum : uint8_t { kMovedUnknown, kMovedNo, kMovedYes };
    uint8_t m_movedState = kMovedUnknown;
    uint8_t m_currentOffset = 0;  // where the current record starts in m_bodystates (not saved)
    RigidBodyState m_bodystates[2];
    vector3 m_force;
    vector3 m_torque;
    vector3 m_additionalVelocity;
    vector3 m_additionalAngularVelocity;
    std::vector<RigidBodyController*> m_controllers;

    // What the stepping body's controllers add in its step (zeroed as each step begins).
    static vector3 s_controllerForce;
    static vector3 s_controllerTorque;

    friend struct RigidBodySaveRows;
};
static_assert(sizeof(RigidBody) == 256, "a rigid body is four cache lines");
