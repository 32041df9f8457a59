// Planning a flight: an equal target given again within 2 seconds keeps the route; the route's
// last point follows the target's object or the target squadron's ship.
#include "Source/Engine/Ship/Formation.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

// stand-in: none
void Formation::flyTo(const FormationTargetInfo& target)
{
    StandIn::record("Formation::flyTo", getID());
    if (m_goalAge >= 0.0f && m_goalAge < 2.0f && m_originalGoal.compare(target))
        return;
    m_goalAge = 0.0f;
    const Ship* ship = getLeadShip();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    // The object the route's last point follows: the target's, or the target squadron's ship.
    const DynamicPoint& aim = target.getDynamicPoint();
    const Ent* followed = nullptr;
    if (aim.m_Type == DynamicPoint::SpaceObject)
        followed = aim.m_EntID.getEntPtr();
    else if (aim.m_Type == DynamicPoint::SquadronPoint && aim.getSquadron() != nullptr)
        followed = aim.getSquadron()->m_ship;
    // The route buffer is the formation's own: a route planned again reuses its nodes.
    planFlight(target, type != nullptr ? type->GetAvoidanceFamilyIndex() : -1, followed, m_route);
}
