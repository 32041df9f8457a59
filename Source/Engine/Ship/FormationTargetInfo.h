// A formation's flight target: where to fly (a dynamic point) and how: speed limits, braking at the
// goal, following a moving goal for ever, turn-angle limits, which controller behaviour runs, what
// the ships face, matching the goal's heading, path finding and flight manoeuvres.
//
// A value: callers build one on the stack (usually through one of its kinds, which only fill it
// for a common case), the formation keeps copies as its goal and the waypoints of its route, and
// saves them. After a restore every stored target is a plain FormationTargetInfo. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Saveable.h"

class Ent;
class Squadron;

class FormationTargetInfo : public Saveable {
public:
    // Which controller behaviour runs: chosen by distance, always the close one, always the far one.
    enum ForceBehaviour : int32_t { FB_None = 0, FB_Close = 1, FB_Far = 2 };
    // Who faces the point to target: nobody; the ships (the formation body faces its flight); the
    // ships and the formation body.
    enum PointToTargetState : int32_t { PTT_None = 0, PTT_Ships = 1, PTT_ShipsAndFormation = 2 };

    FormationTargetInfo() = default;
    FormationTargetInfo(const FormationTargetInfo& other) = default;
    FormationTargetInfo& operator=(const FormationTargetInfo& other) = default;
    ~FormationTargetInfo() override = default;

    const DynamicPoint& getDynamicPoint() const { return m_position; }
    DynamicPoint& getDynamicPoint() { return m_position; }
    void setDynamicPoint(const DynamicPoint& point) { m_position = point; }
    float getMinVelocity() const { return m_minVelocity; }
    void setMinVelocity(float v) { m_minVelocity = v; }
    float getMaxVelocity() const { return m_maxVelocity; }
    void setMaxVelocity(float v) { m_maxVelocity = v; }
    bool getSlowDownAtGoal() const { return m_slowDownAtGoal; }
    void setSlowDownAtGoal(bool on) { m_slowDownAtGoal = on; }
    bool getMoveInfinitelyClose() const { return m_infinitelyClose; }
    void setMoveInfinitelyClose(bool on) { m_infinitelyClose = on; }
    bool getEnforceMaxAngles() const { return m_enforceMaximumAngles; }
    void setEnforceMaxAngles(bool on) { m_enforceMaximumAngles = on; }
    const ForceBehaviour& getForceBehaviour() const { return m_forceBehaviour; }
    void setForceBehaviour(const ForceBehaviour& behaviour) { m_forceBehaviour = behaviour; }
    PointToTargetState getPointToTargetState() const { return m_pointToTargetState; }
    void setPointToTargetState(PointToTargetState state) { m_pointToTargetState = state; }
    const DynamicPoint& getPointToTarget() const { return m_pointToTarget; }
    DynamicPoint& getPointToTarget() { return m_pointToTarget; }
    void setPointToTarget(const DynamicPoint& point) { m_pointToTarget = point; }
    float getAngleToTarget() const { return m_angleToTarget; }
    void setAngleToTarget(float angle) { m_angleToTarget = angle; }
    bool getMatchGoalHeading() const { return m_matchGoalHeading; }
    void setMatchGoalHeading(bool on) { m_matchGoalHeading = on; }
    bool getDoPathFinding() const { return m_doPathFinding; }
    void setDoPathFinding(bool on) { m_doPathFinding = on; }
    bool getDisableFlightManeuvers() const { return m_disableFlightManeuvers; }
    void setDisableFlightManeuvers(bool on) { m_disableFlightManeuvers = on; }
    bool getFollowStrikeGroup() const { return m_followStrikeGroup; }
    void setFollowStrikeGroup(bool on) { m_followStrikeGroup = on; }

    // Whether both ask for the same flight: every field equal (floats by equality, so NaN never
    // matches), the points by their own comparison.
    bool compare(const FormationTargetInfo& other) const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "FormationTargetInfo"; }
    bool isDeterministic() const override { return true; }

protected:
    friend struct FormationTargetInfoSaveRows;

    DynamicPoint m_position;
    float m_minVelocity = 0.0f;
    float m_maxVelocity = 0.0f;
    bool m_slowDownAtGoal = true;
    bool m_infinitelyClose = false;
    bool m_enforceMaximumAngles = true;
    ForceBehaviour m_forceBehaviour = FB_None;
    PointToTargetState m_pointToTargetState = PTT_None;
    DynamicPoint m_pointToTarget;
    float m_angleToTarget = 0.0f;
    bool m_matchGoalHeading = false;
    bool m_doPathFinding = true;
    bool m_disableFlightManeuvers = false;
    // Whether the flight keeps with its strike group: the legacy edition's record saves it; the
    // current edition neither saves nor reads it.
    bool m_followStrikeGroup = false;
};

// A fixed point.
class FlyToPoint : public FormationTargetInfo {
public:
    explicit FlyToPoint(const vector3& point);
};

// An object, or a point fixed to its body (the goal turns and moves with it); the goal moves at the
// velocity of that point when the object is a ship, and stands still otherwise. With `matchHeading`
// the formation takes the object's heading and follows it for ever; with a heading and an up vector
// it takes that orientation.
class FlyToSpaceObject : public FormationTargetInfo {
public:
    explicit FlyToSpaceObject(const Ent* object);
    FlyToSpaceObject(const Ent* object, const vector3& offset, bool matchHeading = false);
    FlyToSpaceObject(const Ent* object, const vector3& offset, const vector3& heading, const vector3& up);
};

// A point on a squadron's lead ship, its heading matched, followed for ever.
class FlyToSquadron : public FormationTargetInfo {
public:
    FlyToSquadron(const Squadron* squadron, const vector3& offset);
};

// A point on an object flown at with the far behaviour, never reached.
class FlyAtSpaceObject : public FormationTargetInfo {
public:
    FlyAtSpaceObject(const Ent* object, const vector3& offset);
};

// Where a chasing object meets its target, flown at with the far behaviour, never reached.
class IntersectTarget : public FormationTargetInfo {
public:
    IntersectTarget(const Ent* chaser, const Ent* target);
};

// A position reached facing along a heading.
class RotateToDirection : public FormationTargetInfo {
public:
    RotateToDirection(const vector3& heading, const vector3& position);
};
