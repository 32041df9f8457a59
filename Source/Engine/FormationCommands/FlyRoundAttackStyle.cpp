/*
 * Runs a three-state loop that keeps a formation moving between points on a circle about its
 * target and fires along the way. Choosing a point either starts an action or rebuilds the circle
 * and then steps along it; the rebuild must come first, because each step turns the frame that the
 * rebuild sets up. Random values come from a saved stream, so adding, dropping or reordering a
 * draw changes the results after it.
 */
#include "Source/Engine/FormationCommands/FlyRoundAttackStyle.h"

#include <cmath>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr float kFlyRoundRadiansPerDegree = 3.14159265f / 180.0f;

// m_bClockWise has to be stored because the loading constructor draws no direction. The two
// rotations are stored as well, so a flight in progress resumes on the same circle.
const SaveData kFlyRoundAttackStyleRows[7] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_circlestrafeRadius", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_circlestrafeRadius), 4, 1, SDF_Determ),
    SaveRow::Plain("m_circleStrafeAdder", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_circleStrafeAdder), 4, 4, SDF_Determ),
    SaveRow::Plain("m_circleStrafeCurrent", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_circleStrafeCurrent), 4, 4, SDF_Determ),
    SaveRow::Kind("m_circleStrafeTarget", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_circleStrafeTarget), SDT_EntID, 1, 4,
                  SDF_Determ),
    SaveRow::Plain("m_Axis", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_Axis), 4, 3, SDF_Determ),
    SaveRow::Plain("m_bClockWise", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_bClockWise), 1, 1, SDF_Determ),
};

// A distanceFromTarget key: a number sets the minimum only, a table of three numbers all three.
void ReadDistance(LuaConfig& config, const char* key, vector3& out)
{
    // A key of any other type, or a missing one, leaves out as the caller filled it.
    const int type = config.GetType(key);
    if (type == LuaConfig::LT_Number) {
        config.GetFloat(key, out.x);
    } else if (type == LuaConfig::LT_Table) {
        // Read into a copy, so that a table yielding fewer than three numbers changes nothing.
        float values[3] = {out.x, out.y, out.z};
        if (config.GetFloatArray(key, values, 3) == 3)
            out = vector3(values[0], values[1], values[2]);
    }
}

// The members of a strike group: its slots that hold a squadron.
int32_t MemberCount(const StrikeGroup& group)
{
    int32_t count = 0;
    for (int32_t i = 0; i < group.getMemberLast(); ++i) {
        const StrikeGroupMember* member = group.getMemberWithIndex(i);
        if (member != nullptr && member->squadID != 0)
            ++count;
    }
    return count > 0 ? count : 1;
}

}  // namespace

bool FlyRoundStatic::loadData(LuaConfig& config)
{
    // degrees is set to a default before each read, so an absent key can't inherit the angle read
    // before it.
    float degrees = 4.0f;
    config.GetFloat("axisRotation", degrees);
    axisRotation = degrees * kFlyRoundRadiansPerDegree;
    degrees = 30.0f;
    config.GetFloat("circleSegmentAngle", degrees);
    circleSegmentAngle = degrees * kFlyRoundRadiansPerDegree;
    degrees = 30.0f;
    config.GetFloat("maxAxisRotation", degrees);
    // Kept as a cosine to compare directly with the y part of a unit axis: 30 degrees gives about
    // 0.866, and a larger angle gives a smaller limit.
    maxAxisRotation = fmCos(degrees * kFlyRoundRadiansPerDegree);
    vector3 distance = distanceFromTarget[2];
    ReadDistance(config, "distanceFromTarget", distance);
    // The shared value fills all three stances before the first two are overridden. With a shared
    // table of 100, 40, 0.5 and distanceFromTargetAg = 80, stance 0 gets (80, 40, 0.5), since a
    // plain number replaces only the minimum.
    distanceFromTarget[0] = distanceFromTarget[1] = distanceFromTarget[2] = distance;
    ReadDistance(config, "distanceFromTargetAg", distanceFromTarget[0]);
    ReadDistance(config, "distanceFromTargetEv", distanceFromTarget[1]);
    readByStance(config, "percentChanceOfCutting", percentChanceOfCutting);
    readByStance(config, "distanceVariation", distanceVariation);
    degrees = 0.2f;
    config.GetFloat("angleVariation", degrees);
    angleVariation = degrees * kFlyRoundRadiansPerDegree;
    config.GetInt("minSegmentsToCut", minSegmentsToCut);
    config.GetInt("maxSegmentsToCut", maxSegmentsToCut);
    readByStance(config, "circleHeight", circleHeight);
    return AttackStyleStatic::loadData(config);
}

FlyRoundAttackStyle::FlyRoundAttackStyle(const FormationAttackCommand* parent, Formation* formation,
                                         const Selection& targets, int32_t family)
    : AttackStyle(parent, formation, targets, family)
{
    // One bit picks the direction; later circles reuse it, so the formation doesn't reverse
    // between points.
    m_bClockWise = (draw() & 1u) != 0;
}

// Loading a game must not advance stream 8 past its saved state: the direction is read back.
FlyRoundAttackStyle::FlyRoundAttackStyle(SaveGameData* data) : AttackStyle(data) {}

const FlyRoundStatic* FlyRoundAttackStyle::tuning() const { return static_cast<const FlyRoundStatic*>(getStaticInfo()); }

void FlyRoundAttackStyle::recalculateCircle(Ship* ship, Ent* target)
{
    const FlyRoundStatic* t = tuning();
    if (t == nullptr || ship == nullptr || target == nullptr)
        return;
    const int32_t stance = stanceOr(0) < 3 ? stanceOr(0) : 0;
    m_circleStrafeTarget = target->getEntID();

    // Axis wobble about world x, then world z; kept only while within the limit of straight up.
    const float phi1 = t->axisRotation * (2.0f * drawUnit() - 1.0f);
    const float phi2 = t->axisRotation * (2.0f * drawUnit() - 1.0f);
    vector3 axis = AttackStyleMath::rotate(AttackStyleMath::aboutAxis(vector3(1, 0, 0), phi1), m_Axis);
    axis = AttackStyleMath::rotate(AttackStyleMath::aboutAxis(vector3(0, 0, 1), phi2), axis);
    // The tilt starts from the last accepted axis, so small tilts add up from circle to circle; a
    // result past the limit is dropped and the old axis stays.
    if (axis.y > t->maxAxisRotation)
        m_Axis = axis;

    const vector3& d = t->distanceFromTarget[stance];
    float members = 1.0f;
    const Squadron* squadron = ship->getSquadron();
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr)
        members = static_cast<float>(MemberCount(*squadron->m_strikeGroup));
    float distance = d.x;
    if (d.z > 0.0f) {
        // Larger groups get less extra distance. With d = (100, 40, 0.5) and four members the
        // divisor is 2, so 0 to 20 is added; the floor of 1 keeps a small group from getting more
        // than d.y.
        const float divisor = members * d.z > 1.0f ? members * d.z : 1.0f;
        distance = d.x + drawUnit() * d.y / divisor;
    }
    const float v = t->distanceVariation[stance];
    // Both bounding radii are added, so the distance is counted between the spheres, not the
    // centres. With radii 20 and 5, distance 50 and v 0.5, the radius falls between 50 and 100.
    m_circlestrafeRadius = target->getBoundingSphere().Radius + ship->getBoundingSphere().Radius +
                           distance * (1.0f - v + 2.0f * v * drawUnit());

    const float s = m_bClockWise ? -1.0f : 1.0f;
    const float w = t->angleVariation;
    const float angle = s * t->circleSegmentAngle * (1.0f - w + 2.0f * w * drawUnit());
    m_circleStrafeAdder = AttackStyleMath::aboutAxis(m_Axis, angle);

    // The frame is built from the ship's present offset to the target, so steps count from where
    // the ship is now.
    m_circleStrafeCurrent = AttackStyleMath::circleFrame(m_Axis, ship->getPosition() - target->getPosition());
}

vector3 FlyRoundAttackStyle::calculateNextCirclePoint()
{
    m_circleStrafeCurrent = AttackStyleMath::multiply(m_circleStrafeAdder, m_circleStrafeCurrent);
    const Ent* centre = m_circleStrafeTarget.getEntPtr();
    vector3 point = (centre != nullptr ? centre->getPosition() : vector3::zero) +
                    AttackStyleMath::rotate(m_circleStrafeCurrent, vector3(0.0f, 0.0f, m_circlestrafeRadius));
    const FlyRoundStatic* t = tuning();
    const int32_t stance = stanceOr(-1);
    if (t != nullptr && stance >= 0 && stance < 3)
        point.y += t->circleHeight[stance];
    return point;
}

int32_t FlyRoundAttackStyle::update(float dt)
{
    const FlyRoundStatic* t = tuning();
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    if (t == nullptr || object == nullptr)
        return RunOver;
    const int32_t stance = stanceOr(0) < 3 ? stanceOr(0) : 0;

    // Going back to Choose drops the old point, so a fresh choice is made once movement is allowed
    // again; firing goes on meanwhile.
    if (movementDisabled()) {
        m_State = Choose;
        fireAtCurrentTarget();
        return updateBase(dt);
    }
    if (m_State == ActionInProgress && ActionFinished())
        m_State = Choose;
    if (m_State == FlyingToPoint) {
        const Squadron* squadron = getSquadron();
        const bool disabled = squadron != nullptr && squadron->m_attackStyleMovementDisabled;
        // A change of target ends the leg at once, even with the squadron's movement flag set;
        // reaching the end of the path counts only while that flag is clear.
        if (m_circleStrafeTarget != object->getEntID() ||
            (!disabled && m_pAttackers->finishedPathAsFarAsItGoes(22500.0f)))
            m_State = Choose;
    }
    if (m_State == Choose) {
        // The stance becomes a single bit, so stance 2 passes 4. A circle is built only when no
        // action starts.
        if (PerformActions(1u << stance)) {
            m_State = ActionInProgress;
        } else {
            m_pAttackers->flushTarget();
            RepickAttackPointOnTarget();
            Ship* lead = getLeadShip();
            if (lead == nullptr)
                return RunOver;
            recalculateCircle(lead, object);
            // The chance of cutting across is drawn even when it is 0.
            const float u = drawUnit();
            if (t->percentChanceOfCutting[stance] > 100.0f * u) {
                // A negative minimum or a maximum below it (bad data) cuts the minimum exactly.
                const int32_t least = t->minSegmentsToCut > 0 ? t->minSegmentsToCut : 0;
                const int32_t most = t->maxSegmentsToCut > least ? t->maxSegmentsToCut : least;
                // The + 1 makes the maximum reachable and keeps the modulus from being zero: 2 and
                // 4 give a span of 3 and skips of 2, 3 or 4.
                const uint32_t span = static_cast<uint32_t>(most - least) + 1u;
                const uint32_t skip = static_cast<uint32_t>(least) + draw() % span;
                // Skipped points only turn the frame. With steps of about 30 degrees, a skip of 3
                // puts the destination some 120 degrees round instead of 30.
                for (uint32_t i = 0; i < skip; ++i)
                    calculateNextCirclePoint();
            }
            FlyToPoint point(calculateNextCirclePoint());
            point.setForceBehaviour(FormationTargetInfo::FB_Far);
            point.setMatchGoalHeading(true);
            point.setMoveInfinitelyClose(false);
            point.setSlowDownAtGoal(false);
            point.setDoPathFinding(true);
            m_pAttackers->attackStyleFlyTo(point);
            m_State = FlyingToPoint;
        }
    }
    fireAtCurrentTarget();
    return updateBase(dt);
}

bool FlyRoundAttackStyle::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FlyRoundAttackStyle", kFlyRoundAttackStyleRows);
}

bool FlyRoundAttackStyle::restore(SaveGameData* data) { return restoreWith(data, "FlyRoundAttackStyle", kFlyRoundAttackStyleRows); }
