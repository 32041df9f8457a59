// Shifting the face-target style's aim point over its target while the interpolating action runs,
// as both editions do it.
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Mathlib/matrix3.h"

bool FaceTargetAttackStyle::interpolateTarget(float)
{
    const Ship* lead = getLeadShip();
    Ent* target = m_CurrentTarget.getObject();
    if (m_State != ActionInProgress || lead == nullptr || target == nullptr || m_interpolationTarget.getObject() != target)
        return false;
    // The point straight ahead of the lead ship, at its distance from the target, in the target's
    // frame.
    const float distance = (target->getPosition() - lead->getPosition()).length();
    const vector3 ahead = lead->getPosition() + lead->getHeading() * distance;
    updateCurrentTargetPoint(mulTranspose(ahead - target->getPosition(), target->getCoordSys()));
    m_pAttackers->flushTarget();
    return true;
}
