/*
 * Supplies the sphere that the clustering uses for one squadron.
 */
#include "Source/Engine/AutoFormation/GroupifySquadrons.h"

#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

namespace GroupifySquadrons {

bool SquadGetFunc(const Squadron& squadron, vector3& position, float& radius)
{
    // Both outputs stay untouched on false, so the caller must not rely on them.
    if (squadron.getLeadShip() == nullptr || squadron.m_formation == nullptr)
        return false;
    position = squadron.m_formation->getPosition();
    radius = 2.5f * squadron.m_formation->getFormationWidth();
    return true;
}

}  // namespace GroupifySquadrons
