// A formation's flight target: the point to fly to (a dynamic point) and how to fly there. Made
// through one of its kinds (a fixed point, an object at an offset, a squadron at an offset) and
// handed to Formation::Move, flyTo and the other flights. Stand-in of what the squadrons and their
// commands build; the formations issue completes it in place (the speed limits, pointing and
// rotation targets).
#pragma once

#include "Source/Engine/DynamicPoint.h"

class Ent;
class Squadron;

class FormationTargetInfo {
public:
    FormationTargetInfo() = default;

    void setDynamicPoint(const DynamicPoint& point) { m_point = point; }
    const DynamicPoint& getDynamicPoint() const { return m_point; }
    DynamicPoint& getDynamicPoint() { return m_point; }
    void setMatchGoalHeading(bool on) { m_matchGoalHeading = on; }
    bool getMatchGoalHeading() const { return m_matchGoalHeading; }
    void setMoveInfinitelyClose(bool on) { m_moveInfinitelyClose = on; }
    bool getMoveInfinitelyClose() const { return m_moveInfinitelyClose; }
    void setDoPathFinding(bool on) { m_doPathFinding = on; }
    bool getDoPathFinding() const { return m_doPathFinding; }

protected:
    DynamicPoint m_point;
    bool m_matchGoalHeading = false;
    bool m_moveInfinitelyClose = false;
    bool m_doPathFinding = false;
};

// A fixed point.
class FlyToPoint : public FormationTargetInfo {
public:
    explicit FlyToPoint(const vector3& point) { m_point.UseVector(point); }
};

// An object at a body-space offset; `matchHeading` also matches its heading and moves infinitely
// close.
class FlyToSpaceObject : public FormationTargetInfo {
public:
    FlyToSpaceObject(const Ent* object, const vector3& offset, bool matchHeading = false)
    {
        m_point.UseSpaceObject(object);
        m_point.m_Offset = offset;
        m_point.invalidate();
        if (matchHeading) {
            m_matchGoalHeading = true;
            m_moveInfinitelyClose = true;
        }
    }
};

// A squadron's lead ship at an offset in the squadron's travel frame, heading matched.
class FlyToSquadron : public FormationTargetInfo {
public:
    FlyToSquadron(const Squadron* squadron, const vector3& offset)
    {
        m_point.UseSquadron(squadron);
        m_point.m_Offset = offset;
        m_point.invalidate();
        m_matchGoalHeading = true;
    }
};
