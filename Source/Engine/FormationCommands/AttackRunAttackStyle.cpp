/*
 * Flies a formation through repeated firing passes as a state machine, and loads the per-stance
 * tuning behind it. One update refreshes the target and its range, then the cached distances,
 * takes at most one state step, fires, and hands over to updateBase, which runs the timer and
 * decides whether the run goes on. StartApproach, StartFiringRun and StartBreak issue one movement
 * order, and the state that follows polls it. Random draws shape both the cached distances and the
 * break, so changing the order of draws changes the flight.
 */
#include "Source/Engine/FormationCommands/AttackRunAttackStyle.h"

#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/FormationCommands/AttackStyleGeometry.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr float kAttackRunRadiansPerDegree = 3.14159265f / 180.0f;

// m_lastPop and m_lastStance are stored beside the five values derived from them, so after a
// restore updateCacheData finds its key unchanged and keeps the drawn distances instead of drawing
// new ones.
const SaveData kAttackRunAttackStyleRows[8] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(AttackRunAttackStyle, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_lastStance", QV_SAVE_OFFSET(AttackRunAttackStyle, m_lastStance), 4, 1, SDF_Determ),
    SaveRow::Plain("m_lastPop", QV_SAVE_OFFSET(AttackRunAttackStyle, m_lastPop), 4, 1, SDF_Determ),
    SaveRow::Plain("m_breakInitDist", QV_SAVE_OFFSET(AttackRunAttackStyle, m_breakInitDist), 4, 1, SDF_Determ),
    SaveRow::Plain("m_breakMaxDist", QV_SAVE_OFFSET(AttackRunAttackStyle, m_breakMaxDist), 4, 1, SDF_Determ),
    SaveRow::Plain("m_actionsAllowDist", QV_SAVE_OFFSET(AttackRunAttackStyle, m_actionsAllowDist), 4, 1, SDF_Determ),
    SaveRow::Plain("m_attackEngines", QV_SAVE_OFFSET(AttackRunAttackStyle, m_attackEngines), 4, 1, SDF_Determ),
    SaveRow::Plain("m_breakEngines", QV_SAVE_OFFSET(AttackRunAttackStyle, m_breakEngines), 4, 1, SDF_Determ),
};

// A range triple from a number (the base only) or a table of three numbers.
void ReadTriple(LuaConfig& config, const char* key, RangeTriple& out)
{
    const int type = config.GetType(key);
    if (type == LuaConfig::LT_Number) {
        config.GetFloat(key, out.base);
    } else if (type == LuaConfig::LT_Table) {
        // Seeded from out but copied back only after three numbers were read, so a shorter table
        // changes nothing. A plain number, by contrast, replaces the base and keeps the extra and
        // the per-member factor already there.
        float values[3] = {out.base, out.extra, out.perMember};
        if (config.GetFloatArray(key, values, 3) == 3)
            out = RangeTriple{values[0], values[1], values[2]};
    }
}

vector3 UnitOr(const vector3& v, const vector3& fallback)
{
    const float length = v.length();
    return length > 0.0f ? v / length : fallback;
}

}  // namespace

AttackRunStatic::AttackRunStatic()
{
    for (int32_t s = 0; s < 3; ++s) {
        distanceFromTargetToBreak[s] = {1000.0f, 0.0f, 0.0f};
        maxBreakDistance[s] = {0.7f, 0.0f, 0.0f};
        safeDistanceFromTargetToDoActions[s] = {1400.0f, 0.0f, 0.0f};
        attackEngineMult[s] = {1.0f, 0.0f, 0.0f};
        breakEngineMult[s] = {1.0f, 0.0f, 0.0f};
    }
}

float AttackRunStatic::HELP_CalcRange(const RangeTriple& range, float population)
{
    if (range.perMember <= 0.0f)
        return range.base;
    // The floor of 1 keeps small groups from widening the spread beyond extra. With base 1000,
    // extra 200, factor 0.5 and population 8 the divisor is 4, so a draw of 0.5 gives 1000 + 0.5 *
    // 200 / 4 = 1025.
    const float divisor = range.perMember * population > 1.0f ? range.perMember * population : 1.0f;
    return range.base + AttackStyle::drawUnit() * range.extra / divisor;
}

bool AttackRunStatic::loadData(LuaConfig& config)
{
    config.GetInt("coordSysToUse", coordSysToUse);
    const int32_t neutral = 2;
    ReadTriple(config, "distanceFromTargetToBreak", distanceFromTargetToBreak[neutral]);
    ReadTriple(config, "maxBreakDistance", maxBreakDistance[neutral]);
    ReadTriple(config, "safeDistanceFromTargetToDoActions", safeDistanceFromTargetToDoActions[neutral]);
    ReadTriple(config, "attackEngineMult", attackEngineMult[neutral]);
    ReadTriple(config, "breakEngineMult", breakEngineMult[neutral]);
    // The other stances start from the neutral distances, closer for the aggressive and farther
    // for the evasive; their engine factors keep the defaults.
    struct Derived {
        int32_t stance;
        const char* suffix;
        float breakScale;
        float safeScale;
    };
    // Only the base is scaled; extra and factor are copied as they are. A neutral break distance
    // of 1000 becomes 800 for stance 0 and 1200 for stance 1, while a safe distance of 1400 goes
    // the other way, to 1680 and 1120.
    const Derived derived[2] = {{0, "Ag", 0.8f, 1.2f}, {1, "Ev", 1.2f, 0.8f}};
    for (const Derived& d : derived) {
        distanceFromTargetToBreak[d.stance] = distanceFromTargetToBreak[neutral];
        distanceFromTargetToBreak[d.stance].base *= d.breakScale;
        maxBreakDistance[d.stance] = maxBreakDistance[neutral];
        maxBreakDistance[d.stance].base *= d.breakScale;
        safeDistanceFromTargetToDoActions[d.stance] = safeDistanceFromTargetToDoActions[neutral];
        safeDistanceFromTargetToDoActions[d.stance].base *= d.safeScale;
        const std::string suffix(d.suffix);
        // The suffixed keys are read after the scaling, so a script's own value replaces the
        // derived one; a plain number still inherits the neutral extra and factor of a distance.
        ReadTriple(config, ("distanceFromTargetToBreak" + suffix).c_str(), distanceFromTargetToBreak[d.stance]);
        ReadTriple(config, ("maxBreakDistance" + suffix).c_str(), maxBreakDistance[d.stance]);
        ReadTriple(config, ("safeDistanceFromTargetToDoActions" + suffix).c_str(), safeDistanceFromTargetToDoActions[d.stance]);
        ReadTriple(config, ("attackEngineMult" + suffix).c_str(), attackEngineMult[d.stance]);
        ReadTriple(config, ("breakEngineMult" + suffix).c_str(), breakEngineMult[d.stance]);
    }
    config.GetFloat("minBreakDelay", minBreakDelay);
    config.GetFloat("maxBreakDelay", maxBreakDelay);
    config.GetFloat("minBreakSpeedMul", minBreakSpeedMul);
    config.GetFloat("maxBreakSpeedMul", maxBreakSpeedMul);
    float degrees = 0.0f;
    if (config.GetFloat("approachAngle", degrees))
        approachAngle = degrees * kAttackRunRadiansPerDegree;
    config.GetFloat("approachFloor", approachFloor);
    config.GetFloat("horizontalMin", horizontalMin);
    config.GetFloat("horizontalMax", horizontalMax);
    config.GetBool("horizontalFlip", horizontalFlip);
    config.GetFloat("verticalMin", verticalMin);
    config.GetFloat("verticalMax", verticalMax);
    config.GetBool("verticalFlip", verticalFlip);
    return AttackStyleStatic::loadData(config);
}

// The downcast relies on getStaticInfo's check that the record's type equals this style's own
// type.
const AttackRunStatic* AttackRunAttackStyle::tuning() const { return static_cast<const AttackRunStatic*>(getStaticInfo()); }

Ent* AttackRunAttackStyle::getEntToNotAvoid() const
{
    // Depends on the numeric order of State: StartApproach to FiringRun are 2 to 5, so inserting
    // or renumbering a state there changes when the target is exempt from avoidance.
    if (m_State < StartApproach || m_State > FiringRun)
        return nullptr;
    return AttackStyle::getEntToNotAvoid();
}

float AttackRunAttackStyle::getMainEngineMult() const
{
    const Ship* lead = getLeadShip();
    if (lead == nullptr)
        return 1.0f;
    // A const query can refresh the cache, and with it draw random numbers, if stance or
    // population changed since the last call.
    const_cast<AttackRunAttackStyle*>(this)->updateCacheData(lead);
    if (m_State == StartBreak || m_State == Breaking)
        return m_breakEngines;
    if (m_State == StartFiringRun || m_State == FiringRun)
        return m_attackEngines;
    return 1.0f;
}

void AttackRunAttackStyle::updateCacheData(const Ship* ship)
{
    const AttackRunStatic* t = tuning();
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (t == nullptr || squadron == nullptr)
        return;
    const float population = squadron->m_strikeGroup != nullptr ? squadron->m_strikeGroup->getGroupPop(squadron) : 1.0f;
    const int32_t stance = static_cast<int32_t>(squadron->getStance());
    // Redrawing only on a change keeps the distances steady during a pass; otherwise the
    // thresholds tested by update could jump from one update to the next. The initial population
    // of -1 makes the first call compute them.
    if (population == m_lastPop && stance == m_lastStance)
        return;
    m_lastPop = population;
    m_lastStance = stance;
    const int32_t s = stance >= 0 && stance < 3 ? stance : 2;
    m_breakInitDist = AttackRunStatic::HELP_CalcRange(t->distanceFromTargetToBreak[s], population);
    m_breakMaxDist = AttackRunStatic::HELP_CalcRange(t->maxBreakDistance[s], population);
    m_actionsAllowDist = AttackRunStatic::HELP_CalcRange(t->safeDistanceFromTargetToDoActions[s], population);
    m_attackEngines = AttackRunStatic::HELP_CalcRange(t->attackEngineMult[s], population);
    m_breakEngines = AttackRunStatic::HELP_CalcRange(t->breakEngineMult[s], population);
}

vector3 AttackRunAttackStyle::getUpOfEnemy(const Ent* target, const WeaponTargetInfo& info, const Ship* ship) const
{
    const AttackRunStatic* t = tuning();
    return AttackStyleGeometry::runUp(target, info, ship, t != nullptr ? t->coordSysToUse : Target);
}

vector3 AttackRunAttackStyle::calcTargetOffset(const Ship* ship, const WeaponTargetInfo& info) const
{
    const AttackRunStatic* t = tuning();
    const Ent* target = info.getObject();
    if (t == nullptr || target == nullptr || t->approachAngle <= 0.0f)
        return info.m_localPoint;
    const vector3 aim = info.getWSTargetPosition();
    const vector3 d = UnitOr(aim - ship->getPosition(), vector3(0, 0, 1));
    const vector3 up = getUpOfEnemy(target, info, ship);
    // n is perpendicular to the line of flight and to up, then turned to the side the ship already
    // heads towards. Its length shrinks as the line of flight nears up, and with it the shift.
    vector3 n = cross(d, up);
    if (dot(n, ship->getHeading()) < 0.0f)
        n = -n;
    // The sideways shift is approachFloor times the tangent of the angle: a floor of 1000 at 45
    // degrees gives 1000 units for an n of length 1.
    const vector3 moved = aim + n * (t->approachFloor * fmTan(t->approachAngle));
    // Multiplying by the transposed rotation undoes the target's orientation, giving a point in
    // its own frame that stays with it as it turns.
    return mulTranspose(moved - target->getPosition(), target->getCoordSys());
}

vector3 AttackRunAttackStyle::determineBreakDestination()
{
    const AttackRunStatic* t = tuning();
    const Ent* target = m_CurrentTarget.getObject();
    const Ship* lead = getLeadShip();
    if (t == nullptr || target == nullptr || lead == nullptr)
        return vector3::zero;
    vector3 rows[3];
    const bool latched = AttackStyleGeometry::latchedShip(target);
    if (latched || t->coordSysToUse == Target || t->coordSysToUse == TargetPoint) {
        const vector3 up = latched || t->coordSysToUse == Target ? target->getUp() : m_CurrentTarget.getWSTargetNormal();
        rows[0] = cross(up, lead->getHeading());
        rows[1] = up;
        // Crossing the side vector with up leaves the lead's heading with its part along up
        // removed, so the forward axis runs across the target. A heading parallel to up falls back
        // to +z.
        rows[2] = UnitOr(cross(rows[0], up), vector3(0, 0, 1));
    } else if (t->coordSysToUse == Attacker) {
        const matrix3 frame = lead->getCoordSys();
        for (int32_t i = 0; i < 3; ++i)
            rows[i] = frame.GetRow(i);
    } else {
        return vector3::zero;
    }
    // With the default ranges and draws of 0.5, h is 0.3 + 0.5 * 0.5 = 0.55 and v is 0.2 + 0.4 *
    // 0.5 = 0.4, against a forward part of 1. A sign is drawn only where flipping is enabled, so
    // the flags also change how many draws are used.
    float h = t->horizontalMin + (t->horizontalMax - t->horizontalMin) * drawUnit();
    if (t->horizontalFlip && (draw() & 1u) != 0)
        h = -h;
    float v = t->verticalMin + (t->verticalMax - t->verticalMin) * drawUnit();
    if (t->verticalFlip && !latched && (draw() & 1u) != 0)
        v = -v;
    return (rows[0] * h + rows[1] * v + rows[2]) * 100000.0f;
}

int32_t AttackRunAttackStyle::update(float dt)
{
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    const AttackRunStatic* t = tuning();
    Ship* lead = getLeadShip();
    if (object == nullptr || t == nullptr || lead == nullptr)
        return RunOver;
    updateCacheData(lead);
    const float r = m_rangeToCurrentTarget;
    // While movement is disabled the formation just shoots, and the state is reset so that flying
    // resumes with a new line-up.
    if (movementDisabled()) {
        m_State = LiningUp;
        fireAtCurrentTarget();
        return updateBase(dt);
    }
    const auto flyAt = [&](bool closeOn) {
        FlyAtSpaceObject run(object, calcTargetOffset(lead, target));
        run.setDoPathFinding(true);
        run.setSlowDownAtGoal(false);
        run.setMatchGoalHeading(false);
        if (closeOn)
            run.setMoveInfinitelyClose(false);
        m_pAttackers->attackStyleFlyTo(run);
    };
    switch (m_State) {
    case LiningUp: {
        const vector3 d = UnitOr(lead->getPosition() - target.getWSTargetPosition(), vector3(0, 0, 1));
        const vector3 up = getUpOfEnemy(object, target, lead);
        // A negative dot means the lead is on the side of the target opposite to up. Without
        // vertical flipping it first climbs round to the up side; the offset is marked as not in
        // body space because up is a world direction here.
        if (dot(d, up) < 0.0f && !t->verticalFlip) {
            FlyToSpaceObject climb(object);
            climb.getDynamicPoint().m_Offset = up * m_breakMaxDist;
            climb.getDynamicPoint().m_OffsetInBodySpace = false;
            climb.setDoPathFinding(true);
            climb.setSlowDownAtGoal(false);
            climb.setMatchGoalHeading(false);
            climb.setMoveInfinitelyClose(false);
            m_pAttackers->attackStyleFlyTo(climb);
            m_State = Climbing;
        } else if (lead->isAttacking() && m_pParent != nullptr && m_pParent->m_firstTime) {
            m_State = StartBreak;
        } else {
            m_State = StartApproach;
        }
        break;
    }
    case Climbing: {
        const vector3 d = UnitOr(lead->getPosition() - target.getWSTargetPosition(), vector3(0, 0, 1));
        // 0.5 is the cosine of 60 degrees: the climb ends once the lead is within 60 degrees of up
        // as seen from the target, or when its movement order is done.
        if (m_pAttackers->finishedMovementGoals(false, 0.0f, false) || dot(d, getUpOfEnemy(object, target, lead)) > 0.5f)
            m_State = StartApproach;
        break;
    }
    case StartApproach:
        flyAt(true);
        m_State = Approaching;
        break;
    case Approaching:
        if (lead->getMaxActiveWeaponRange(m_healingAttack) > r)
            m_State = StartFiringRun;
        else if (m_pAttackers->finishedMovementGoals(false, 0.0f, false))
            m_State = StartApproach;
        break;
    case StartFiringRun:
        flyAt(false);
        m_State = FiringRun;
        break;
    case FiringRun:
        // Breaking is tested first, and actions need more room: with the default distances the
        // break comes below 1000 and an action may start beyond 1400. The range test stands before
        // PerformActions because that call spends budget. Its mask has one bit per stance: 1, 2 or
        // 4.
        if (m_breakInitDist > r)
            m_State = StartBreak;
        else if (m_pAttackers->finishedMovementGoals(false, 0.0f, false))
            m_State = StartApproach;
        else if (r > m_actionsAllowDist && PerformActions(1u << (m_lastStance >= 0 ? m_lastStance : 2)))
            m_State = ActionInProgress;
        break;
    case StartBreak: {
        float time = 3.0f;
        // The delays count only when both are positive. Otherwise the time is the run-out distance
        // over the speed, stretched by the speed factors: 1400 at speed 700 with a factor of 1.3
        // gives 2.6. The initial 3 remains when the speed is not positive.
        if (t->minBreakDelay > 0.0f && t->maxBreakDelay > 0.0f) {
            time = t->minBreakDelay + (t->maxBreakDelay - t->minBreakDelay) * drawUnit();
        } else {
            const float speed = lead->getMaxSpeedWithFormation();
            if (speed > 0.0f)
                time = m_breakMaxDist / speed * (t->minBreakSpeedMul + (t->maxBreakSpeedMul - t->minBreakSpeedMul) * drawUnit());
        }
        setTime(time);
        FlyToPoint away(determineBreakDestination());
        away.setDoPathFinding(true);
        m_pAttackers->attackStyleFlyTo(away);
        m_State = Breaking;
        break;
    }
    case Breaking:
        // Whichever comes first ends the break: the movement order done, the timer run below zero
        // by updateBase, or the range exceeded.
        if (m_pAttackers->finishedMovementGoals(false, 0.0f, false) || m_Time < 0.0f || r > m_breakMaxDist)
            m_State = Restart;
        break;
    case ActionInProgress:
        if (ActionFinished())
            m_State = FiringRun;
        break;
    case Restart:
        // The old target is flushed and a new point chosen before StartApproach, since
        // calcTargetOffset builds the next order from that point.
        m_pAttackers->flushTarget();
        RepickAttackPointOnTarget();
        m_State = StartApproach;
        break;
    default:
        return RunOver;
    }
    fireAtCurrentTarget();
    return updateBase(dt);
}

bool AttackRunAttackStyle::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "AttackRunAttackStyle", kAttackRunAttackStyleRows);
}

bool AttackRunAttackStyle::restore(SaveGameData* data) { return restoreWith(data, "AttackRunAttackStyle", kAttackRunAttackStyleRows); }
