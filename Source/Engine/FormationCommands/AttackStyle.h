// The attack style a formation attack command hosts: the data-driven way a formation flies and
// fires at its targets. Stand-in of what the host relies on: its targets handed back when a run
// ends, its current target, its healing mark, its speed factor and its update result; the attack
// issue completes it in place (the styles' scripts, choosing and flying the actions).
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"

class Formation;
class FormationAttackCommand;

// stand-in: qv_formations
class AttackStyle {
public:
    // The result of an update: the run is over and the remaining targets are in m_Targets; the
    // attack is over; the style goes on.
    enum Result : int32_t { RunOver = 0, Running = 1, Finished = 2 };

    AttackStyle(FormationAttackCommand* host, Formation* formation, const Selection& targets);
    virtual ~AttackStyle() = default;

    // A style for the formation's lead ship, null when none can be made (no formation, no lead
    // ship).
    static AttackStyle* CreateAttackStyle(FormationAttackCommand* host, Formation* formation, const Selection& targets,
                                          int32_t option);

    // One tick (stand-in: the result a caller scripted, Finished unless told otherwise).
    virtual int32_t update(float dt);
    // Whether the style takes a new target list (stand-in: it does, and keeps it).
    virtual bool handleNewTargets(const Selection& targets);
    virtual Ent* getEntToNotAvoid() const { return nullptr; }
    virtual bool getCommandOrientInfo(vector3& out) const
    {
        (void)out;
        return false;
    }
    virtual bool handleMoveRequest(const vector3& point, bool redirect)
    {
        (void)point;
        (void)redirect;
        return false;
    }
    virtual bool canHandleMoveRequests() const { return false; }
    float getMultiplier() const { return m_multiplier; }

    FormationAttackCommand* m_host;
    Formation* m_formation;
    Selection m_Targets;
    EntID m_CurrentTarget;
    bool m_healingAttack = false;
    float m_multiplier = 1.0f;
    int32_t m_result = Finished;
};
