// Planning a legacy formation's flight: the target as its goals, a route planned round obstacles.
// Every call plans afresh, even for the target it flies already.
#include <algorithm>
#include <iterator>
#include <list>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix3.h"

namespace {

// The tuning file's values, or their defaults before it is loaded.
float RouteRadiusMultiplier() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusMultiplier : 2.0f; }
float RouteRadiusAddition() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusAddition : 20.0f; }

}  // namespace

// stand-in: none
void Formation::flyTo(const FormationTargetInfo& target)
{
    // Reported so that tests of the commands can see every plan.
    StandIn::record("Formation::flyTo", getID());
    m_formationGoals.clear();
    m_originalGoal = target;
    m_hasTarget = true;
    if (!target.getDoPathFinding()) {
        m_formationGoals.push_back(target);
    } else {
        const Ship* ship = getLeadShip();
        if (ship == nullptr)
            return;
        const vector3 e = getFormationExtents();
        const float radius = std::max(e.z, e.x) * RouteRadiusMultiplier() + RouteRadiusAddition();
        const float height = e.y * RouteRadiusMultiplier() + RouteRadiusAddition();
        const ShipStatic* type = ship->getShipStatic();
        const vector3 end = target.getDynamicPoint().getPosition();
        std::list<vector3> route;
        FormationPathFinder::findPath(radius, height, type != nullptr ? type->MinimalFamilyToFindPathAround : -1,
                                      getPosition(), end, route, this);
        // The first point is where the formation is.
        for (auto it = route.empty() ? route.end() : std::next(route.begin()); it != route.end(); ++it) {
            const vector3 point = *it;
            FormationTargetInfo goal = target;
            if (std::next(it) != route.end()) {
                goal.setMatchGoalHeading(false);
                goal.getDynamicPoint().UseVector(point);
            } else if (!(point.x == end.x && point.y == end.y && point.z == end.z)) {
                // The last point still follows the target's object (or squadron's lead ship), at
                // that point's offset in its frame.
                DynamicPoint& aim = goal.getDynamicPoint();
                const Ent* object = nullptr;
                if (aim.m_Type == DynamicPoint::SpaceObject)
                    object = aim.m_EntID.getEntPtr();
                else if (aim.m_Type == DynamicPoint::SquadronPoint && universe != nullptr) {
                    const Squadron* squadron = universe->findSquadron(aim.m_squadronID);
                    object = squadron != nullptr ? squadron->getLeadShip() : nullptr;
                }
                if (aim.m_Type == DynamicPoint::Fixed) {
                    aim.UseVector(point);
                } else if (object != nullptr && !object->isDead()) {
                    aim.m_Offset = mulTranspose(point - object->getPosition(), object->getCoordSys());
                    aim.m_OffsetInBodySpace = true;
                    aim.invalidate();
                }
            }
            m_formationGoals.push_back(goal);
        }
    }
    m_pathRecalculateTime = 0.0f;
    m_newGoal = true;
}
