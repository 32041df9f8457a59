// Flight controllers: attached to a physics body, they turn a goal into forces and torques inside
// every physics step of that body. A behaviour chooses wish speeds along the body's three axes and
// wish rotation rates about them; a thruster law then accelerates or brakes toward those within
// the body's limits (forces and torques are accelerations).
//
// Conventions: the orientation matrix's rows are side (x), up (y) and forward (z, the heading) in
// world coordinates; world up is (0, 1, 0); angular velocity is in the body's own frame (x pitch,
// y yaw, z roll).
//
// Ownership: the owner (a ship or a missile) creates its controller, owns it and attaches it to
// its body; the controller points at the body without owning it. Game thread only, inside the
// physics step.
#pragma once

#include <cstdint>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Physics/RigidBodyController.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class PathFinder;
struct FlightPoint;

class AdvRigidBodyController : public RigidBodyController {
public:
    AdvRigidBodyController() = default;
    explicit AdvRigidBodyController(SaveGameData* data) : RigidBodyController(data) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "AdvRigidBodyController"; }
    void applyForcesAndTorques(float dt) override;
    virtual void doBehaviour(float dt) = 0;
    virtual void doFrameCleanup() {}

    // m_maxStopDistance from the main engine's top speed and brake (1 unless both exceed 1).
    void recalcMaxStopDistance();
    // One axis of the linear (or, with `turn`, angular) thruster law; `usage` may be null.
    void doThruster(float dt, const vector3& axis, float current, float wish, float accel, float brake,
                    float* usage, bool turn = false);
    // Limits the heading's pitch to m_descendPitch and the up's bank to m_maxBankingAmount.
    void adjustHeadingAndUpForMaximumAngles(vector3& heading, vector3& up) const;

    bool m_enabled = true;
    // The owning ship's leave to run this controller at all: a ship that a cinematic moves clears
    // it (otherwise the next tick's steering-ability check turns the controller back on) and
    // handing the ship back to the game sets it again. It goes with the ship's cinematic mark, which
    // the two set and clear together: a restored ship takes it from the mark (Ship::postRestore),
    // so that a game saved while a cinematic holds the ship plays on after a load as it would have.
    bool m_shipLetsRun = true;
    float m_wishForwardBackwardSpeed = 0.0f;
    float m_wishLeftRightSpeed = 0.0f;
    float m_wishUpDownSpeed = 0.0f;
    vector3 m_wishRotationSpeed;
    float m_mainEngineUsage = 0.0f;
    float m_yawUsage = 0.0f;
    float m_pitchUsage = 0.0f;
    float m_maxStopDistance = 0.0f;
    float m_thrusterAccel = 0.0f;
    float m_mainEngineAccel = 0.0f;
    float m_rotationAccel = 0.0f;
    float m_thrusterBrake = 0.0f;
    float m_mainEngineBrake = 0.0f;
    float m_rotationBrake = 0.0f;
    float m_thrusterMaxSpeed = 0.0f;
    float m_mainEngineMaxSpeed = 0.0f;
    float m_rotationMaxSpeed = 10.0f;
    float m_descendPitch = 0.0f;
    float m_maxBankingAmount = 0.0f;
    matrix3 m_coordSys = matrix3::ident;
    bool m_ignoreLimits = false;
    float m_mainEngineMultiplier = 1.0f;
    float m_thrusterMultiplier = 1.0f;
    float m_rotationMultiplier = 1.0f;

protected:
    vector3 bodyPosition() const;
    vector3 bodyVelocity() const;
    vector3 side() const { return m_coordSys.GetRow(0); }
    vector3 up() const { return m_coordSys.GetRow(1); }
    vector3 forward() const { return m_coordSys.GetRow(2); }

private:
    friend struct AdvRigidBodyControllerSaveAccess;
};

class ShipController : public AdvRigidBodyController {
public:
    ShipController();
    explicit ShipController(SaveGameData* data);
    ~ShipController() override;
    // From a pool of their own, so that the physics step, which walks them in creation order,
    // reads them one after another in memory rather than scattered among every other object.
    static void* operator new(size_t size);
    static void operator delete(void* slot, size_t size);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "ShipController"; }
    void doBehaviour(float dt) override;
    void doFrameCleanup() override;
    virtual void doNormalBehaviour(float dt);
    virtual void doHeading(const vector3& heading, const vector3& up, bool ignoreLimits);

    void setGoal(const DynamicPoint& goal) { m_finalGoal = goal; }
    const DynamicPoint& getGoal() const { return m_finalGoal; }
    // Back to normal flight and the body at rest.
    void stop();
    void avoid(const Ent* obstacle);
    bool avoidingForALongTime() const;
    // Starts a loaded maneuver; `preDelay` seconds pass before its first point.
    void performFlightManeuver(uint32_t id, float preDelay);
    // The current point's damage factor while a maneuver plays, else 1.
    float getManeuverDamage() const;
    PathFinder* getPathFinder() const { return m_pathFinder; }

    // The fields every tick reads come first, so that a tick's reads of the controller share a few
    // cache lines with the goal's; the rest follow.
protected:
    PathFinder* m_pathFinder;

public:
    // This tick's goal (set by the avoidance step): the final goal's answers taken afresh, or, while
    // avoiding, a waypoint standing in for its position (with the final goal's own orientation and
    // velocity members). Only the position is kept; the rest is asked for when needed.
    vector3 m_currentGoalPosition;
    bool m_goalIsWaypoint = false;
    bool m_useMaxSpeed = false;
    bool m_enforceMaximumAngles = true;
    int32_t m_movementState = 0;
    int32_t m_flightManeuverFinished = 0;
    int32_t m_avoidanceTurnsCount = 0;
    float m_thrusterUsage = 0.0f;
    DynamicPoint m_finalGoal;
    int32_t m_pointToBehaviour = 0;
    DynamicPoint m_pointToTarget;
    float m_positionEpsilonSqr = 25.0f;
    float m_forwardEpsilon = 0.1f;
    float m_upEpsilon = 0.1f;
    float m_angleToTarget = 0.0f;
    float m_maxSpeed = 0.0f;
    bool m_stopAtGoal = true;
    bool m_flyStraighToTarget = true;
    uint32_t m_flightManeuverID = 0;
    uint32_t m_flightManeuverCurrentPoint = 0;
    float m_flightManeuverTimeCurrentPoint = 0.0f;
    matrix3 m_flightManeuverSpace = matrix3::ident;
    float m_flightManeuverPreDelay = 0.0f;
    vector3 m_avoidExtent;

protected:
    void doAvoidance();
    // The orientation and velocity of this tick's goal (see `m_currentGoalPosition`).
    matrix3 currentGoalMatrix() const;
    vector3 currentGoalVelocity() const;
    void doFarFromDestinationBehaviour(float dt);
    void doCloseToDestinationBehaviour(float dt);
    void doAngleToTarget(vector3& heading, vector3& up) const;
    void doFlightManeuver(float dt);
    void doFlightManeuverHeading(const vector3& heading, const vector3& up);
    bool reachedFlightManeuverPoint(const vector3& heading, const vector3& up) const;
    // The maneuver's mark (m_flightManeuverFinished) as a maneuver starts and as it ends.
    int32_t maneuverStartMark(uint32_t id) const;
    int32_t maneuverEndMark() const;
    // The rotation wishes of a heading and up: proportional terms scaled by `boost`, full rate
    // about the up axis when the heading is behind and about the forward axis when upside down.
    void rotationWishes(const vector3& heading, const vector3& up, float boost);

private:
    friend struct ShipControllerSaveAccess;
};

// Rotates v about the unit axis by angle radians (the quaternion (cos a/2, axis sin a/2) applied as
// q v q*).
vector3 rotateAboutAxis(const vector3& v, const vector3& axis, float angle);
