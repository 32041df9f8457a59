// Planning a legacy formation's flight: every call plans afresh, even for the target it flies
// already; the route's last point follows the target's object or the target squadron's lead ship.
#include <list>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

// stand-in: none
void Formation::flyTo(const FormationTargetInfo& target)
{
    // Reported so that tests of the commands can see every plan.
    StandIn::record("Formation::flyTo", getID());
    const Ship* ship = getLeadShip();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    const DynamicPoint& aim = target.getDynamicPoint();
    const Ent* followed = nullptr;
    if (aim.m_Type == DynamicPoint::SpaceObject) {
        followed = aim.m_EntID.getEntPtr();
    } else if (aim.m_Type == DynamicPoint::SquadronPoint && universe != nullptr) {
        const Squadron* squadron = universe->findSquadron(aim.m_squadronID);
        followed = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    }
    std::list<vector3> route;
    planFlight(target, type != nullptr ? type->MinimalFamilyToFindPathAround : -1, followed, route);
}
