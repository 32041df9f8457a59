// The controller that steers a formation's rigid body: once a physics step it fills the body's six
// wishes (forward, side and vertical speed, turn rates about x, y and z) so that the body reaches
// its goal point, arrives in the goal's orientation when asked, faces a second point when asked,
// and levels itself when idle. Close to the goal (within the stopping distance) it flies by all
// thrusters and brakes; far from it, it turns towards the goal and flies on its main engine, or by
// thrusters when the goal lies within its descent pitch.
//
// Made by its formation and added to the formation's body; deleted with the formation. Game thread
// only, inside the physics step.
#pragma once

#include <cstdint>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ship/ShipController.h"

class FormationController : public AdvRigidBodyController {
public:
    // Which behaviour runs: by distance, always the close one, always the far one.
    enum ForceBehaviour : int32_t { FB_None = 0, FB_Close = 1, FB_Far = 2 };

    FormationController();
    explicit FormationController(SaveGameData* data);
    // From a pool of their own, so that the physics step, which walks them in creation order,
    // reads them one after another in memory rather than scattered among every other object.
    static void* operator new(size_t size);
    static void operator delete(void* slot, size_t size);

    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    // The controller base's (each edition's record header defines it).
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "FormationController"; }
    bool isDeterministic() const override { return true; }
    void doBehaviour(float dt) override;
    virtual void doStabilize(float dt);

    // Pursues the point from now on.
    void setGoal(const DynamicPoint& goal);
    // A fixed goal where the body is, facing its flight, nothing pursued.
    void stop();
    // Whether the body is within the squared radius of the goal (the reach epsilon for 0) and,
    // when asked, in the goal's orientation.
    bool reachedGoal(bool matchRotation, float radiusSqr) const;

    void doCloseToDestinationBehaviour(float dt);
    void doFarFromDestinationBehaviour(float dt);
    // The heading towards m_target turned by m_angleToTarget about the up, and that up.
    void doAngleToTarget(vector3& heading, vector3& up) const;
    // The turn wishes towards a heading and an up.
    void doHeading(const vector3& heading, const vector3& up);
    // Whether a travel direction lies within the descent pitch of the horizontal (always without
    // a descent pitch).
    bool isTargetInDescentPath(const vector3& direction) const;

    // The fields every tick reads come first, so that a tick's reads of the controller share a few
    // cache lines with the goal's; the rest follow.
    bool orientAt = false;
    bool m_pointInDirectionFlying = true;
    bool m_newGoal = false;
    bool m_useMaxSpeed = false;
    float m_positionEpsilonSqr = 625.0f;
    float m_maxSpeed = 0.0f;
    float m_thrusterUsage = 0.0f;
    float m_cosAccelerationAngle = 0.0f;
    DynamicPoint m_goal;
    vector3 orientTarget;
    float m_forwardEpsilonSqr = 0.01f;
    float m_upEpsilonSqr = 0.01f;
    DynamicPoint m_target;
    float m_angleToTarget = 0.0f;
    bool m_slowDownAtGoal = true;
    bool m_neverReturnFinished = false;
    bool m_matchGoalHeading = true;
    bool m_useMinSpeed = false;
    bool m_enforceMaximumAngles = true;
    int32_t m_forceBehaviour = FB_None;
    float m_minSpeed = 0.0f;

private:
    friend struct FormationControllerSaveRows;
    // Near the goal (`distance` from its position `goal`), turns the heading h and up u towards the
    // goal's orient target as the goal asks (with no desired heading, from where the body points
    // now) and steers by the result: true when it steered, false when the heading is left to the
    // caller.
    bool blendOrientNearGoal(vector3& h, vector3& u, bool desired, float distance, const vector3& goal);
    // The share of thrust allowed for a cosine between the heading and the travel direction: 0
    // below the acceleration angle, rising to 1 as the two line up.
    float accelerationFactor(float c) const;
};
