// Planning a flight: the target as the formation's goals, a route planned round obstacles.
#include "Source/Engine/Ship/Formation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/savestream.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/Selection.h"

namespace {

// The tuning file's values, or their defaults before it is loaded.
float PathfindRadiusMultiplier() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusMultiplier : 2.0f; }
float PathfindRadiusAddition() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusAddition : 20.0f; }

}  // namespace

// stand-in: none
void Formation::flyTo(const FormationTargetInfo& target)
{
    StandIn::record("Formation::flyTo", getID());
    if (m_goalAge >= 0.0f && m_goalAge < 2.0f && m_originalGoal.compare(target))
        return;
    m_formationGoals.clear();
    m_originalGoal = target;
    m_hasTarget = true;
    m_goalAge = 0.0f;
    StrikeGroup* group = m_squadron != nullptr ? m_squadron->m_strikeGroup : nullptr;
    (void)group;
    if (!target.getDoPathFinding()) {
        m_formationGoals.push_back(target);
    } else {
        Ship* ship = getLeadShip();
        if (ship == nullptr)
            return;
        const vector3 e = getFormationExtents();
        const float radius = std::max(e.z, e.x) * PathfindRadiusMultiplier() + PathfindRadiusAddition();
        const float height = e.y * PathfindRadiusMultiplier() + PathfindRadiusAddition();
        const ShipStatic* type = ship->getShipStatic();
        const vector3 end = target.getDynamicPoint().getPosition();
        // The route buffer is the formation's own: a route planned again reuses its nodes.
        std::list<vector3>& route = m_route;
        FormationPathFinder::findPath(radius, height, type != nullptr ? type->GetAvoidanceFamilyIndex() : -1, getPosition(), end,
                                      route, this);
        // The first point is where the formation is.
        for (auto it = route.empty() ? route.end() : std::next(route.begin()); it != route.end(); ++it) {
            const vector3 point = *it;
            FormationTargetInfo goal = target;
            if (std::next(it) != route.end()) {
                goal.setMatchGoalHeading(false);
                goal.getDynamicPoint().UseVector(point);
            } else if (!(point.x == end.x && point.y == end.y && point.z == end.z)) {
                // The last point still follows the target's object, at that point's offset.
                DynamicPoint& aim = goal.getDynamicPoint();
                const Ent* object = nullptr;
                if (aim.m_Type == DynamicPoint::SpaceObject)
                    object = aim.m_EntID.getEntPtr();
                else if (aim.m_Type == DynamicPoint::SquadronPoint && aim.getSquadron() != nullptr)
                    object = aim.getSquadron()->m_ship;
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
