#include "Source/Engine/AutoFormation/GroupifySquadrons.h"

#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

namespace GroupifySquadrons {

// A squadron here flies one or more formations; its sphere is its first one's.
bool SquadGetFunc(const Squadron& squadron, vector3& position, float& radius)
{
    const std::vector<Formation*>& formations = squadron.getFormations();
    if (squadron.getLeadShip() == nullptr || formations.empty() || formations.front() == nullptr)
        return false;
    position = formations.front()->getPosition();
    radius = 2.5f * formations.front()->getFormationWidth();
    return true;
}

}  // namespace GroupifySquadrons
