/*
 * Runs a circling attack as a state machine: it closes on the target until the outer radius is
 * reached, hands the formation a randomly drawn circle, and fires while that circle is flown. The
 * base class decides when to approach, circle or start over, and asks virtual methods for the
 * geometry, which the concrete style answers from its tuning record by squadron stance. After the
 * state step, each update may carry out one selected action, which can adjust the circle or change
 * the target. The random values come from one stream, so the number and order of draws are part of
 * the behaviour.
 */
#include "Source/Engine/FormationCommands/CircleStrafeAttackStyle.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const SaveData kBaseRows[1] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(CircleStrafeBase, m_State), 4, 1, SDF_Determ),
};

}  // namespace

bool CircleStrafeStatic::loadData(LuaConfig& config)
{
    readByStance(config, "rangeMin", rangeMin);
    readByStance(config, "rangeMax", rangeMax);
    readByStance(config, "heightRatio", heightRatio);
    config.GetBool("faceTarget", faceTarget);
    return AttackStyleStatic::loadData(config);
}

// ---- The state machine ----

CircleStrafeBase::CircleStrafeBase(const FormationAttackCommand* parent, Formation* formation, const Selection& targets,
                                   int32_t family)
    : AttackStyle(parent, formation, targets, family)
{
}

CircleStrafeBase::CircleStrafeBase(SaveGameData* data) : AttackStyle(data) {}

// A minParam outside the range, such as -1, costs one draw from the stream; a value such as 0.5 is
// used as it stands and leaves the stream where it was.
float CircleStrafeBase::strafeFraction(const AttackAction& action)
{
    return action.minParam >= 0.0f && action.minParam <= 1.0f ? action.minParam : drawUnit();
}

// minParam picks the new value and maxParam says how much of the present one to keep: 0 replaces
// it, 1 leaves it. With radii 750 to 950, a fraction of 0.5 gives 850; if the present radius is
// 950 and maxParam is 0.25, the result is 0.25 * 950 + 0.75 * 850 = 875.
void CircleStrafeBase::performStrafeAction(AttackAction& action, float weaponRange, float maxRadius)
{
    const vector3 axis = getAxisOfCircle();
    switch (action.type) {
    case AttackAction::StrafeReRange: {
        const float f = strafeFraction(action);
        const float r = f * maxRadius + (1.0f - f) * getMinRadiusOfCircle(weaponRange);
        float present = r;
        m_pAttackers->queryStrafe(&present, nullptr);
        const float radius = action.maxParam * present + (1.0f - action.maxParam) * r;
        m_pAttackers->adjustStrafe(&radius, nullptr, axis, nullptr);
        break;
    }
    case AttackAction::StrafeReHeight: {
        const float f = strafeFraction(action);
        // Spreads the fraction over both sides of level: with a limit of 0.25, a fraction of 0.75
        // gives 0.125 and a fraction of 0 gives -0.25.
        const float h = (2.0f * f - 1.0f) * getHeightLimit();
        float present = h;
        m_pAttackers->queryStrafe(nullptr, &present);
        const float height = action.maxParam * present + (1.0f - action.maxParam) * h;
        m_pAttackers->adjustStrafe(nullptr, &height, axis, nullptr);
        break;
    }
    case AttackAction::StrafeReSpin: {
        const bool clockwise = getClockwiseCircle();
        m_pAttackers->adjustStrafe(nullptr, nullptr, axis, &clockwise);
        break;
    }
    default:
        break;
    }
}

int32_t CircleStrafeBase::update(float dt)
{
    Ship* lead = getLeadShip();
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    if (lead == nullptr || object == nullptr)
        return RunOver;
    const float weaponRange = lead->getMaxActiveWeaponRange(m_healingAttack);
    const float maxRadius = getMaxRadiusOfCircle(weaponRange);
    const float dist = (object->getPosition() - lead->getPosition()).length();
    const Squadron* squadron = lead->getSquadron();
    // Stance becomes a single bit for SelectAction, so stance 2 gives mask 4. Without a squadron
    // the mask is that of stance 0.
    const uint32_t stanceMask = squadron != nullptr ? 1u << squadron->getStance() : 1u;
    const bool ignore = squadron != nullptr && squadron->ignoreAttackStyleDistance();

    // Going back to Deciding makes the range be judged afresh once movement returns, as an earlier
    // approach or circle may no longer fit. No action is selected on this path.
    if (movementDisabled()) {
        m_State = Deciding;
        fireAtCurrentTarget();
        return updateBase(dt);
    }
    switch (m_State) {
    case Deciding:
        if (dist > maxRadius && !ignore) {
            IntersectTarget intercept(lead, object);
            intercept.setMaxVelocity(lead->getMaxSpeedWithFormation());
            m_pAttackers->attackStyleFlyTo(intercept);
            m_State = Approaching;
        } else {
            m_State = StartCircling;
        }
        break;
    // An approach whose movement goals end while still too far out returns to Deciding, which
    // issues a new intercept.
    case Approaching:
        if (maxRadius > dist || ignore)
            m_State = StartCircling;
        else if (m_pAttackers->finishedMovementGoals(false, 0.0f, false))
            m_State = Deciding;
        break;
    case StartCircling: {
        // Three draws per circle, in this order: radius, height, direction.
        const float minRadius = getMinRadiusOfCircle(weaponRange);
        // The draws are held in locals because C++ leaves the evaluation order of call arguments
        // open; drawing inside the circleStrafe call could hand the values out differently.
        const float u1 = drawUnit();
        const float limit = getHeightLimit();
        const float u2 = drawUnit();
        const float height = (2.0f * u2 - 1.0f) * limit;
        const vector3 axis = getAxisOfCircle();
        const bool clockwise = getClockwiseCircle();
        const bool face = getFaceTarget();
        DynamicPoint centre;
        centre.UseSpaceObject(object);
        // The first draw slides the radius between the two bounds: with 750 and 950, a draw of 0.5
        // gives 850.
        m_pAttackers->circleStrafe(centre, minRadius + (maxRadius - minRadius) * u1, height, axis, clockwise, face);
        m_State = Circling;
        startingToCircle();
        break;
    }
    case Circling:
        // The circle is given up at full weapon range, not at the outer radius where the approach
        // ended. With the default 0.95 and a range of 1000, the formation enters at 950 and leaves
        // past 1000, which keeps it from flipping between the two states.
        if (dist > weaponRange && !ignore)
            m_State = Deciding;
        else if (ignore)
            fireAtCurrentTarget();
        else if (shouldWeStopCircling())
            m_State = StartCircling;
        else
            fireAtCurrentTarget();
        break;
    default:
        return RunOver;
    }

    // The chosen action is carried out at once; none stays in progress.
    if (AttackAction* action = SelectAction(stanceMask)) {
        switch (action->type) {
        case AttackAction::PickNewTarget:
            // If the target changes, SetStateToStart puts m_State back to Deciding, replacing the
            // state chosen above in this same update.
            PickFreshTarget();
            break;
        case AttackAction::FlightManeuver:
            m_pAttackers->performFlightManeuver(action->maneuver);
            break;
        case AttackAction::InterpolateTarget:
            RepickAttackPointOnTarget();
            m_pAttackers->flushTarget();
            break;
        case AttackAction::StrafeReRange:
        case AttackAction::StrafeReHeight:
        case AttackAction::StrafeReSpin:
            // Charged by the selection whatever the state; they act only on a running circle.
            if (m_State == Circling)
                performStrafeAction(*action, weaponRange, maxRadius);
            break;
        default:
            break;
        }
    }
    return updateBase(dt);
}

bool CircleStrafeBase::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "CircleStrafeBase", kBaseRows); }

bool CircleStrafeBase::restore(SaveGameData* data) { return restoreWith(data, "CircleStrafeBase", kBaseRows); }

// ---- The geometry from the tuning ----

const CircleStrafeStatic* CircleStrafeAttackStyle::tuning() const
{
    // The cast is unchecked, so the record filed for this style's family must be a
    // CircleStrafeStatic. A null record passes through, and the callers test for it.
    return static_cast<const CircleStrafeStatic*>(getStaticInfo());
}

bool CircleStrafeAttackStyle::getFaceTarget()
{
    const CircleStrafeStatic* t = tuning();
    return t != nullptr && t->faceTarget;
}

// Without tuning or a stance from 0 to 2, both this and the outer radius are 1, so the drawn
// radius is 1 whatever the draw.
float CircleStrafeAttackStyle::getMinRadiusOfCircle(float weaponRange)
{
    const CircleStrafeStatic* t = tuning();
    const int32_t stance = stanceOr(-1);
    return t != nullptr && stance >= 0 && stance < 3 ? weaponRange * t->rangeMin[stance] : 1.0f;
}

float CircleStrafeAttackStyle::getMaxRadiusOfCircle(float weaponRange)
{
    const CircleStrafeStatic* t = tuning();
    const int32_t stance = stanceOr(-1);
    return t != nullptr && stance >= 0 && stance < 3 ? weaponRange * t->rangeMax[stance] : 1.0f;
}

// The ratio is returned as read, not multiplied by the weapon range as the radii are. The fallback
// of 0 makes the drawn height 0.
float CircleStrafeAttackStyle::getHeightLimit()
{
    const CircleStrafeStatic* t = tuning();
    const int32_t stance = stanceOr(-1);
    return t != nullptr && stance >= 0 && stance < 3 ? t->heightRatio[stance] : 0.0f;
}

// Writes this class's chunk before those of its bases; restore must read them in the same order.
// Either stops at the first failure.
bool CircleStrafeAttackStyle::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "CircleStrafeAttackStyle", this, type) && CircleStrafeBase::save(data, type);
}

bool CircleStrafeAttackStyle::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "CircleStrafeAttackStyle", this) && CircleStrafeBase::restore(data);
}
