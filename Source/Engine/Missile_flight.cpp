// The flight of missiles and mines, the same in both editions. A missile flies its launch phase
// with the controller off, then homes on its target (checking proximity and sub-munitions each
// step) and, having lost it, looks for another on its turn of the ticks or flies straight on. A
// mine is laid at its goal point, scans for enemies on its turn and chases one while it stays in
// range. What differs between the editions (the speed setting, the search, the ranking, the
// detonation and the letting go of a latched target) is each edition's own Missile.cpp.
#include "Source/Engine/Missile.h"

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Universe.h"

namespace {

// Within this many squared units two candidates count as equally near.
constexpr float kTieMargin = 640000.0f;

}  // namespace

bool Missile::CompareShipsByMissilePriority::Compare(const Ent& candidate, const Ent& best) const
{
    const float dc = (candidate.getPosition() - reference->getPosition()).lengthSquared();
    const float db = (best.getPosition() - reference->getPosition()).lengthSquared();
    // As the launchers have always ranked: the farther candidate by the margin wins.
    if (dc - db >= kTieMargin)
        return true;
    if (db - dc >= kTieMargin)
        return false;
    // Otherwise the missile stream decides.
    return randomStreams->stream(6).hashRandom() % 3 == 2;
}

void Missile::SetInitialGoal(const vector3& point)
{
    m_LaunchPosition = point;
    if (m_Controller == nullptr)
        return;
    if (m_mine) {
        stopHere();
    } else {
        DynamicPoint goal;
        goal.UseVector(getPosition() + getCoordSys().GetRow(2) * 10000.0f);
        m_Controller->setGoal(goal);
        const MissileStatic* type = getMissileStatic();
        m_Controller->m_maxSpeed = type != nullptr ? type->mainEngineMaxSpeed : 0.0f;
        m_Controller->m_useMaxSpeed = true;
    }
    m_State = MS_Launched;
}

void Missile::stopHere()
{
    if (m_Controller == nullptr)
        return;
    DynamicPoint goal;
    goal.UseVector(getPosition());
    m_Controller->setGoal(goal);
    applySpeedSetting();
    m_Controller->m_stopAtGoal = true;
    m_Controller->stop();
    m_State = MS_Stopped;
}

void Missile::flyToTarget()
{
    if (m_Controller == nullptr)
        return;
    DynamicPoint goal;
    if (Ent* target = m_primary.m_entID.getEntPtr())
        goal.UseSpaceObject(target);
    else
        goal.UseVector(m_primary.m_rangeTarget);
    m_Controller->setGoal(goal);
    applySpeedSetting();
    m_Controller->m_stopAtGoal = false;
    m_State = MS_Homing;
}

void Missile::flyStraight()
{
    if (m_Controller != nullptr) {
        DynamicPoint goal;
        goal.UseVector(getCoordSys().GetRow(2) * 1000000.0f);
        m_Controller->setGoal(goal);
        applySpeedSetting();
    }
    m_State = MS_Straight;
    m_expireTime = 0.5f;
}

bool Missile::onItsTick(uint32_t period) const
{
    // Spread over the ticks by the id, so that missiles do not all search at once.
    return universe != nullptr && (universe->m_frameCount + getID()) % period == 0;
}

bool Missile::retarget()
{
    Ent* best = bestTarget(m_Targets);
    if (best == nullptr)
        return false;
    m_primary = WeaponTargetInfo(best, vector3::zero, vector3::zero, best->getPosition());
    pickPointOnTarget();
    flyToTarget();
    return true;
}

void Missile::updateMissile(float dt)
{
    const MissileStatic* type = getMissileStatic();
    switch (m_State) {
    case MS_Launched:
        m_LaunchTime = type->launchTime;
        if (m_Controller != nullptr)
            m_Controller->m_enabled = false;
        m_State = MS_Launching;
        break;
    case MS_Launching:
        if (m_LaunchTime <= 0.0f) {
            if (MadState* state = getMadState())
                state->setState(MADSTATE_Open);
            if (m_Controller != nullptr)
                m_Controller->m_enabled = true;
            flyToTarget();
            announceLaunch();
        }
        break;
    case MS_Homing: {
        Ent* target = m_primary.m_entID.getEntPtr();
        if (target != nullptr && !target->isDead() && !target->isSleeping()) {
            if (target->isInHyperspace()) {
                m_primary = WeaponTargetInfo{};
            } else if (!proximityCheck(target)) {
                subMunitionCheck(target);
            }
        } else if (type->detectionDistance > 0.0f) {
            if (onItsTick(kRetargetEvery)) {
                search(false);
                if (!retarget())
                    flyStraight();
            }
        } else {
            flyStraight();
        }
        break;
    }
    default:
        break;
    }
    (void)dt;
}

void Missile::updateMine(float)
{
    const MissileStatic* type = getMissileStatic();
    switch (m_State) {
    case MS_Launched:
        m_LaunchTime = type->launchTime;
        m_State = MS_Launching;
        break;
    case MS_Launching:
        if (m_LaunchTime <= 0.0f && m_Controller != nullptr) {
            DynamicPoint goal;
            goal.UseVector(m_LaunchPosition);
            m_Controller->setGoal(goal);
            applySpeedSetting();
            m_Controller->m_stopAtGoal = true;
            m_State = MS_Stopped;
            if (MadState* state = getMadState())
                state->setState(MADSTATE_Open);
        }
        break;
    case MS_Homing: {
        Ent* target = m_primary.m_entID.getEntPtr();
        if (target != nullptr && !target->isDead() && !target->isSleeping() &&
            (target->getPosition() - getPosition()).length() <= type->detectionDistance) {
            subMunitionCheck(target);
        } else {
            if (target != nullptr)
                m_Targets.remove(target);
            m_primary = WeaponTargetInfo{};
            m_State = MS_Launched;
        }
        break;
    }
    case MS_Stopped:
        if (onItsTick(kMineScanEvery)) {
            search(true);
            if (retarget()) {
                if (MadState* state = getMadState())
                    state->setState(MADSTATE_Closed);
            }
        }
        break;
    default:
        break;
    }
}

bool Missile::update(float dt)
{
    const MissileStatic* type = getMissileStatic();
    if (type != nullptr && !isDead()) {
        m_LaunchTime -= dt;
        if (m_mine)
            updateMine(dt);
        else
            updateMissile(dt);
    }
    EntWithMesh::update(dt);
    if (type == nullptr)
        return EntWithMesh::updateTimeOfDeath(dt);
    if (updateTimeOfDeath(dt))
        return true;
    if (!isLatched()) {
        if (isDead())
            return false;
        kill();
        return true;
    }
    letGo(*type);
    return true;
}
