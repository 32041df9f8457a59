/*
 * Runs three simple attack styles on one saved state number. Just shoot flips it between 0 and 1
 * to space out its turning orders, while dog fight and kamikaze pass their flight order to
 * flyActCycle, which calls it only in state 0 and then waits for an action to start and finish.
 * Each update first refreshes the current target and ends the run if it is gone, and otherwise
 * leaves the result to the base update.
 */
#include "Source/Engine/FormationCommands/SmallAttackStyles.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

const SaveData kStateRows[1] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(SmallAttackStyle, m_State), 4, 1, SDF_Determ),
};

}  // namespace

// saveToken is virtual, so this one table is written under the name of the concrete style.
bool SmallAttackStyle::save(SaveGameData* data, SaveType type) { return saveWith(data, type, saveToken(), kStateRows); }

bool SmallAttackStyle::restore(SaveGameData* data) { return restoreWith(data, saveToken(), kStateRows); }

// ---- Just shoot ----

int32_t JustShootAttackStyle::update(float dt)
{
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    if (object == nullptr)
        return RunOver;
    // The turn is ordered in state 0 and skipped in state 1. It has to be repeated because the
    // point to look at is a fixed position, which a moving target leaves behind.
    if (m_State == 1) {
        m_State = 0;
    } else if (m_State == 0) {
        const auto* tuning = static_cast<const JustShootStatic*>(getStaticInfo());
        if (tuning != nullptr && (tuning->faceTargetHorizontal || tuning->faceTargetVertical) && m_pAttackers != nullptr) {
            // Stay where it is and turn to the target (at its own height unless facing vertically).
            const vector3 here = m_pAttackers->getPosition();
            FlyToPoint hold(here);
            vector3 look = target.getWSTargetPosition();
            // With the formation at height 200 and the target at 500, the point is lowered to 200,
            // so the ships turn without pitching up.
            if (!tuning->faceTargetVertical)
                look.y = here.y;
            DynamicPoint point;
            point.UseVector(look);
            hold.setPointToTarget(point);
            hold.setPointToTargetState(FormationTargetInfo::PTT_ShipsAndFormation);
            hold.setEnforceMaxAngles(false);
            hold.setDoPathFinding(true);
            hold.setMoveInfinitelyClose(true);
            m_pAttackers->flyTo(hold);
        }
        m_State = 1;
    }
    PerformActions();
    fireAtCurrentTarget();
    return AttackStyle::update(dt);
}

// ---- Dog fight ----

int32_t DogFightAttackStyle::update(float dt)
{
    const auto* tuning = static_cast<const DogFightStatic*>(getStaticInfo());
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    Ship* lead = getLeadShip();
    if (tuning == nullptr || object == nullptr || lead == nullptr)
        return RunOver;
    const bool known = flyActCycle([&] {
        FlyAtSpaceObject flight(object, target.m_localPoint);
        // A top speed of 200 and a fraction of 0.8 keep the ships at 160 or more, so they sweep
        // past the target rather than stopping at it.
        flight.setMinVelocity(tuning->minSpeedFraction * lead->getMaxSpeedWithFormation());
        flight.setDoPathFinding(true);
        m_pAttackers->flyTo(flight);
    });
    if (!known) {
        // Reported once: the run ends rather than repeating the report every step.
        dbFatalfAux("DogFightAttackStyle state %d is not known", m_State);
        return RunOver;
    }
    fireAtCurrentTarget();
    return AttackStyle::update(dt);
}

// ---- Kamikaze ----

int32_t KamikazeAttackStyle::update(float dt)
{
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    if (object == nullptr || getLeadShip() == nullptr)
        return RunOver;
    const bool known = flyActCycle([&] {
        FlyToSpaceObject flight(object);
        // Braking, path finding and heading matching are switched off because each could slow the
        // ships or bend their course before the impact.
        flight.setSlowDownAtGoal(false);
        flight.setMoveInfinitelyClose(true);
        flight.setForceBehaviour(FormationTargetInfo::FB_Far);
        flight.setDoPathFinding(false);
        flight.setMatchGoalHeading(false);
        m_pAttackers->flyTo(flight);
    });
    if (!known)
        return RunOver;
    // The ships fly into the target; they never fire.
    return AttackStyle::update(dt);
}
