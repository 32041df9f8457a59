/*
 * Runs an attack as a four-state cycle driven from update: state 0 picks between approaching and
 * circling, 1 waits on the approach, 2 orders a circle and 3 fires while it is flown. The base
 * owns that cycle and asks virtual getters for the circle, so a subclass changes the shape and not
 * the flow. The radius comes from tuning and sizes, while height and direction use random draws,
 * which makes the order of the getter calls matter.
 */
#include "Source/Engine/FormationCommands/CircleStrafeAttackStyle.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

namespace {

const SaveData kCircleStrafeRows[1] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(CircleStrafeBase, m_State), 4, 1, SDF_Determ),
};

}  // namespace

CircleStrafeBase::CircleStrafeBase(const FormationAttackCommand* command, Formation* formation, const Selection& targets,
                                   int32_t family)
    : AttackStyle(command, formation, targets, family)
{
}

CircleStrafeBase::CircleStrafeBase(SaveGameData* data) : AttackStyle(data) {}

// One state a call: a new style waits in 1 for its first update to see whether it is in range.
int32_t CircleStrafeBase::update(float dt)
{
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    Ship* lead = getLeadShip();
    if (lead == nullptr || object == nullptr || m_State > 3)
        return RunOver;
    const float range = lead->getMaxActiveWeaponRange();
    const float d = (object->getPosition() - lead->getPosition()).length();
    switch (m_State) {
    case 0:
        if (d > range) {
            IntersectTarget intercept(lead, object);
            intercept.setMaxVelocity(lead->getMaxSpeedWithFormation());
            m_pAttackers->flyTo(intercept);
            m_State = 1;
        } else {
            m_State = 2;
        }
        break;
    case 1:
        // Approach ends below 0.9 of the range but circling lasts up to the full range, so a ship
        // near the edge does not flip between the two. With a range of 1000 that is 900 in and
        // 1000 out.
        if (d < 0.9f * range)
            m_State = 2;
        else if (m_pAttackers->finishedMovementGoals())
            m_State = 0;
        break;
    case 2: {
        DynamicPoint centre;
        centre.UseSpaceObject(object);
        const float radius = getRadiusOfCircle();
        // Height and direction each take a random draw. Separate locals fix the order of the
        // draws, which call arguments would leave unspecified.
        const float height = getHeightOfCircle();
        const vector3 axis = getAxisOfCircle();
        const bool clockwise = getClockwiseCircle();
        m_pAttackers->circleStrafe(centre, radius, height, axis, clockwise, 0.0f);
        m_State = 3;
        startingToCircle();
        break;
    }
    default:
        if (d > range)
            m_State = 0;
        else if (shouldWeStopCircling())
            m_State = 2;
        else
            fireAtCurrentTarget();
        break;
    }
    return AttackStyle::update(dt);
}

bool CircleStrafeBase::save(SaveGameData* data, SaveType type) { return saveWith(data, type, saveToken(), kCircleStrafeRows); }

bool CircleStrafeBase::restore(SaveGameData* data) { return restoreWith(data, saveToken(), kCircleStrafeRows); }

// ---- The circle strafe's circle ----

float CircleStrafeAttackStyle::getRadiusOfCircle()
{
    const auto* t = dynamic_cast<const CircleStrafeStatic*>(getStaticInfo());
    const Ship* lead = getLeadShip();
    const Ent* object = m_CurrentTarget.getObject();
    if (t == nullptr || lead == nullptr)
        return 0.0f;
    const float limit = lead->getMaxActiveWeaponRange() * t->inRangeMultiplier;
    const float optimum = lead->getBoundingSphere().Radius * t->optimumRangeMultiplier +
                          (object != nullptr ? object->getBoundingSphere().Radius : 0.0f);
    // The weapon limit caps the optimum. With the default multipliers, a range of 1000 and a
    // target radius of 50, a lead radius of 20 gives 20 * 15 + 50 = 350, under the limit of 900; a
    // lead radius of 80 gives 1250, cut to 900.
    return limit < optimum ? limit : optimum;
}

float CircleStrafeAttackStyle::getHeightOfCircle()
{
    const auto* t = dynamic_cast<const CircleStrafeStatic*>(getStaticInfo());
    if (t == nullptr)
        return 0.0f;
    const float r = getRadiusOfCircle();
    // Spreads the draw evenly about zero: with a radius of 350 and a multiplier of 0.1, draws of
    // 0, 0.5 and 1 give -35, 0 and 35.
    return r * t->rangeMultiplierForHeight * (2.0f * drawUnit() - 1.0f);
}

bool CircleStrafeAttackStyle::getClockwiseCircle() { return (draw() & 1u) != 0; }
