// The formation's body and its one ship: construction, the tick, the ship's station, extents
// and maneuvers.
#include "Source/Engine/Ship/Formation.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matvec.h"

namespace {

// Room for one goal, made with the formation so that it lies beside it: a straight flight needs no
// more, and a longer route grows the list once and keeps its room, so planning again allocates
// nothing. Every squadron has a formation: room for a whole route (a goal is nearly 500 bytes)
// spread each ship's objects over a page more of memory, which the tick paid for once the fleet
// outgrew the caches.
constexpr size_t kGoalReserve = 1;

}  // namespace

Formation::Formation(Squadron* squadron) : EntRigidBody(EntType::Formation, "Formation", true), m_squadron(squadron)
{
    m_controller = new FormationController();
    if (m_rigidBody != nullptr)
        m_rigidBody->addController(m_controller);
    Ship* ship = getLeadShip();
    m_currentReinitializeTime = 0.0f;
    determineProperties();
    m_originalGoal.setDoPathFinding(false);
    m_formationGoals.reserve(kGoalReserve);
    setPosition(ship != nullptr ? ship->getPosition() : vector3::zero);
    if (ship != nullptr) {
        EntRigidBody::setCoordSys(ship->getCoordSys());
        m_controller->stop();
    }
}

Formation::Formation(SaveGameData* data) : EntRigidBody(EntType::Formation, data), m_squadron(nullptr), m_restoring(true)
{
    m_formationGoals.reserve(kGoalReserve);
}

Formation::~Formation()
{
    delete m_formationCommand;
    if (m_restoring) {
        // A restored command becomes its formation's only in the load's last pass; a load that
        // failed before then leaves commands naming this formation and owned by nobody. They go
        // with it, or a later load would find them still listed and naming a formation long gone.
        std::vector<FormationCommand*> orphans;
        for (SaveObject* object : SaveObject::s_list) {
            auto* command = dynamic_cast<FormationCommand*>(object);
            if (command != nullptr && command->getFormation() == this)
                orphans.push_back(command);
        }
        for (FormationCommand* command : orphans)
            delete command;
    }
    if (m_controller != nullptr) {
        if (m_rigidBody != nullptr)
            m_rigidBody->removeController(m_controller);
        delete m_controller;
    }
}

// ---- Flight figures ------------------------------------------------------------------------

void Formation::determineProperties()
{
    Ship* ship = getLeadShip();
    if (ship == nullptr || m_controller == nullptr)
        return;
    determineProperties(ship->getFlightFigures());
}

void Formation::determineProperties(const ShipFlightFigures& figures)
{
    Ship* ship = getLeadShip();
    if (ship == nullptr || m_controller == nullptr)
        return;
    const ShipController* own = ship->getShipController();
    const float speed = ITweak::VelocityMultiplier();
    m_controller->m_enabled = own != nullptr;
    m_controller->m_thrusterUsage = own != nullptr ? own->m_thrusterUsage : 0.0f;
    m_controller->m_mainEngineAccel = figures.mainEngineAccel;
    m_controller->m_mainEngineBrake = figures.mainEngineBrake;
    m_controller->m_mainEngineMaxSpeed = figures.mainEngineMaxSpeed * speed;
    m_controller->recalcMaxStopDistance();
    m_controller->m_thrusterAccel = figures.thrusterAccel;
    m_controller->m_thrusterBrake = figures.thrusterBrake;
    m_controller->m_thrusterMaxSpeed = figures.thrusterMaxSpeed * speed;
    m_controller->m_rotationAccel = figures.rotationAccel;
    m_controller->m_rotationBrake = figures.rotationBrake;
    m_controller->m_rotationMaxSpeed = figures.rotationMaxSpeed * ITweak::TurnVelocityMultiplier();
    if (const ShipStatic* type = ship->getShipStatic()) {
        m_controller->m_maxBankingAmount = type->maxBankingAmount;
        m_controller->m_descendPitch = type->descendPitch;
        m_controller->m_positionEpsilonSqr = type->goalReachEpsilon * type->goalReachEpsilon;
    }
    m_controller->m_cosAccelerationAngle = ship->getCosAccelerationAngle();
    m_cosMirrorAngle = ship->getCosMirrorAngle();
    m_cosSpecialTurnAngle = ship->getCosSpecialTurnAngle();
}

void Formation::setMaxSpeed(float fraction)
{
    Ship* ship = getLeadShip();
    if (ship == nullptr || m_controller == nullptr)
        return;
    setMaxSpeed(fraction, ship->getMainEngineMaxSpeed());
}

void Formation::setMaxSpeed(float fraction, float topSpeed)
{
    m_controller->m_useMaxSpeed = fraction != 0.0f;
    m_controller->m_maxSpeed = fraction * ITweak::VelocityMultiplier() * topSpeed;
}

// ---- The tick ------------------------------------------------------------------------------

// stand-in: none
bool Formation::update(float dt)
{
    // Reported (as are the flights, stops and pull-backs below) so that tests of the tick and of
    // the commands can see what the formation was asked.
    StandIn::record("Formation::update", getID());
    Ship* ship = getLeadShip();
    if (ship == nullptr || m_controller == nullptr)
        return EntRigidBody::update(dt);
    if (m_goalAge >= 0.0f)
        m_goalAge += dt;
    StrikeGroupMember* own = nullptr;
    const StrikeGroupMember* leading = m_squadron->getLeadingMember(&own);
    updateShips(dt);
    if (getLeadShip() != nullptr) {
        if (m_currentReinitializeTime > 0.0f) {
            m_currentReinitializeTime -= dt;
            if (m_currentReinitializeTime <= 0.0f) {
                m_currentReinitializeTime = 0.0f;
                determineProperties();
            }
        }
        // The group's leader flies at the group's pace; followers keep their stations instead.
        const StrikeGroup* group = m_squadron->m_strikeGroup;
        const float fraction =
            group != nullptr && own != nullptr && leading == nullptr ? group->getMaxSpeedFraction(m_squadron) : 0.0f;
        // The cap and the controller's figures read the ship's figures once: nothing between
        // the two changes them.
        const ShipFlightFigures figures = getLeadShip()->getFlightFigures();
        setMaxSpeed(fraction, figures.mainEngineMaxSpeed);
        determineProperties(figures);
        if (m_circleStrafing)
            updateCircleStrafing();
        doFlyTo(dt);
        runCommand(dt);
        // A formation that was never given a flight leaves its ship to whatever placed it (a
        // level's script, a carrier's hold); from its first flight on the ship keeps its station.
        if (m_goalAge >= 0.0f)
            updateShipTargets();
    }
    return EntRigidBody::update(dt);
}

void Formation::updateShips(float dt)
{
    Ship* ship = getLeadShip();
    if (ship == nullptr)
        return;
    // A dying ship is still updated: its die time counts down there, and its update says when it
    // is to leave.
    if (!ship->isZombie() && !ship->update(dt) && universe != nullptr)
        universe->addToZombieList(ship);
    const ShipController* own = ship->getShipController();
    if (ship->isZombie() || own == nullptr)
        return;
    // A ship more than one second of its top speed from the body pulls the body back to it.
    const float reach = own->m_mainEngineMaxSpeed;
    if ((ship->getPosition() - getPosition()).lengthSquared() > reach * reach)
        reposition(true);
}

// stand-in: none
void Formation::reposition(bool full)
{
    StandIn::record(full ? "Formation::reposition(true)" : "Formation::reposition(false)", getID());
    Ship* ship = getLeadShip();
    if (ship != nullptr) {
        EntRigidBody::setTransform(ship->getPosition(), ship->getCoordSys());
        EntRigidBody::setVelocity(ship->getVelocity());
        EntRigidBody::setAngularVelocity(ship->getAngularVelocity());
    }
    if (!full)
        return;
    m_pathRecalculateTime = recalcPathTime();
    m_currentReinitializeTime = 0.0f;
    determineProperties();
    if (m_goalAge >= 0.0f)
        updateShipTargets();
}

// ---- The ship's station --------------------------------------------------------------------

void Formation::updateShipTargets()
{
    Ship* ship = getLeadShip();
    if (ship == nullptr || m_controller == nullptr || m_squadron == nullptr)
        return;
    StrikeGroupMember* own = nullptr;
    StrikeGroupGroup* group = nullptr;
    StrikeGroupMember* followed = m_squadron->getFollowingMember(&own, &group);
    vector3 position = getPosition();
    matrix3 frame = getCoordSys();
    vector3 velocity = getVelocity();
    const Formation* face = this;
    const FormationController* reference = m_controller;
    float speed = 1.0f;
    if (followed == nullptr) {
        if (own != nullptr) {
            // Published for the followers: those updated after this one read it this tick, the
            // others the last tick's.
            own->leadPos = position;
            own->leadRot = frame;
            own->leadVel = velocity;
            own->leadAng = getAngularVelocity();
            if (group != nullptr)
                group->flags |= StrikeGroupGroup::LeadStateValid;
        }
    } else {
        const vector3 offset = m_squadron->m_strikeGroupOffset * followed->leadRot;
        position = followed->leadPos + offset;
        frame = followed->leadRot;
        velocity = followed->leadVel + cross(followed->leadAng, offset);
        const Squadron* leader = followed->shipPtr != nullptr ? followed->shipPtr->getSquadron() : nullptr;
        Formation* leading = leader != nullptr ? leader->m_formation : nullptr;
        if (leading != nullptr && leading != this && leading->m_controller != nullptr) {
            EntRigidBody::setTransform(leading->getPosition(), leading->getCoordSys());
            m_controller->setGoal(leading->m_controller->m_goal);
            face = leading;
            reference = leading->m_controller;
        }
        speed = stationSpeedFactor((position - ship->getPosition()).lengthSquared());
    }
    // Banking into a turn towards the goal.
    const vector3 heading = frame.GetRow(2);
    vector3 up = frame.GetRow(1);
    vector3 d;
    if (reference->m_newGoal && m_controller->m_enforceMaximumAngles)
        d = reference->m_goal.getPosition() - (followed != nullptr ? followed->leadPos : position);
    const float length = d.length();
    if (length > 1.0f) {
        const vector3 unit = d * (1.0f / length);
        float bank = -dot(frame.GetRow(0), unit) * m_controller->m_maxBankingAmount;
        if (dot(heading, unit) < 0.0f)
            bank = bank < 0.0f ? -m_controller->m_maxBankingAmount : m_controller->m_maxBankingAmount;
        if (length < m_controller->m_maxStopDistance && m_controller->m_maxStopDistance > 0.0f)
            bank *= length / m_controller->m_maxStopDistance;
        if (bank != 0.0f) {
            // Up turned about the heading by the bank angle.
            const vector3 across = cross(heading, up);
            up = up * fmCos(bank) + across * fmSin(bank);
        }
    }
    const vector3 side = cross(up, heading);
    const matrix3 station(side.x, side.y, side.z, up.x, up.y, up.z, heading.x, heading.y, heading.z);
    // A command that turns the ships to a point (an attack style holding its place) hands it to
    // the controller, which blends it in near the goal.
    m_controller->orientAt =
        m_formationCommand != nullptr && m_formationCommand->getCommandOrientInfo(m_controller->orientTarget);
    DynamicPoint point;
    point.UseVector(position);
    point.m_orientation = station;
    point.m_velocity = velocity;
    ship->flyShipToDynamicPosition(point, speed * m_squadron->m_speedScale * m_controller->m_mainEngineMaxSpeed);
    ship->setEnforceMaximumAngles(m_controller->m_enforceMaximumAngles);
    if (face->m_pointShips) {
        ship->setPointToBehaviour(1);
        ship->setPointToTarget(face->m_originalGoal.getPointToTarget(), face->m_originalGoal.getAngleToTarget());
    } else {
        ship->setPointToBehaviour(0);
    }
}

uint32_t Formation::getShipsCount() const { return getLeadShip() != nullptr ? 1u : 0u; }

Ship* Formation::getLeadShip() const { return m_squadron != nullptr ? m_squadron->m_ship : nullptr; }

bool Formation::containsEnt(const Ent* object) const
{
    return object != nullptr && object == static_cast<const Ent*>(getLeadShip());
}

vector3 Formation::getFormationExtents() const
{
    Collision::OBB box;
    return shipModelBox(getLeadShip(), box) ? box.Extents : vector3::zero;
}

bool Formation::getExactFormationExtents(vector3& min, vector3& max) const
{
    // In the ship's own space, not where the ship is in the world (callers lay squadrons out
    // around their own positions).
    Collision::OBB box;
    if (!shipModelBox(getLeadShip(), box)) {
        min = vector3::zero;
        max = vector3::zero;
        return false;
    }
    min = box.Center - box.Extents;
    max = box.Center + box.Extents;
    return true;
}

float Formation::getFormationWidth() const
{
    const Ship* ship = getLeadShip();
    return ship != nullptr ? 2.0f * ship->getBoundingSphere().Radius : 0.0f;
}

void Formation::setPositionAndOrientation(const vector3& position, const matrix3& orientation)
{
    setTransform(position, orientation);
}

void Formation::setShipsToInitialPositions()
{
    Ship* ship = getLeadShip();
    if (ship == nullptr)
        return;
    m_currentReinitializeTime = 0.0f;
    determineProperties();
    StrikeGroupMember* own = nullptr;
    const StrikeGroupMember* leading = m_squadron->getLeadingMember(&own);
    const Squadron* leader = leading != nullptr && leading->shipPtr != nullptr ? leading->shipPtr->getSquadron() : nullptr;
    const Formation* leadFormation = leader != nullptr ? leader->m_formation : nullptr;
    if (own != nullptr && leadFormation != nullptr && leadFormation != this) {
        const matrix3 frame = leadFormation->getCoordSys();
        setPosition(leadFormation->getPosition() + (own->vectorFromRoot - leading->vectorFromRoot) * frame);
        setCoordSys(frame);
        setVelocity(leadFormation->getVelocity());
        setAngularVelocity(leadFormation->getAngularVelocity());
    }
    const vector3 position = getPosition();
    const matrix3 orientation = getCoordSys();
    ship->setTransform(position, orientation);
    ship->setVelocity(getVelocity());
    ship->setAngularVelocity(getAngularVelocity());
    ship->getInterpolData().resetTransform(position, orientation);
    ship->changedPosition();
    // Until its first flight the formation leaves its ship to whatever placed it, so the ship's
    // controller holds where it was placed rather than at its default goal (the world's origin,
    // which idle ships of a level flew to).
    if (m_goalAge < 0.0f) {
        DynamicPoint here;
        here.UseVector(position);
        here.m_orientation = orientation;
        ship->flyShipToDynamicPosition(here, 0.0f);
    }
}

void Formation::performFlightManeuver(uint32_t id)
{
    const FlightManeuver* maneuver = FlightManeuverManager::instance()->getManeuver(id);
    Ship* ship = m_squadron != nullptr ? m_squadron->m_ship : nullptr;
    if (maneuver == nullptr || ship == nullptr || ship->getShipController() == nullptr)
        return;
    ShipController* controller = ship->getShipController();
    if (controller->m_movementState == 1)
        return;
    std::vector<ShipController*> controllers{controller};
    if (StrikeGroup* group = m_squadron->m_strikeGroup) {
        // Sphere groups swarm their target; a maneuver would break the swarm.
        if (group->isSphere())
            return;
        group->flushLayout();
    }
    StrikeGroup* group = m_squadron->m_strikeGroup;
    StrikeGroupMember* own = nullptr;
    if (group != nullptr && m_squadron->m_strikeGroupMember != nullptr) {
        // A wing member turns only with its leader.
        if (m_squadron->getLeadingMember(&own) != nullptr)
            return;
        own = m_squadron->m_strikeGroupMember;
        const int32_t leader = m_squadron->m_strikeGroupMemIndex;
        const float reach = 5.0f * own->boundSize;
        const matrix3 frame = ship->getCoordSys();
        for (int32_t i = leader + 1;; ++i) {
            const StrikeGroupMember* member = group->getMemberWithIndex(i);
            if (member == nullptr || member->group != own->group)
                break;
            Ship* follower = member->follow == leader ? member->shipPtr : nullptr;
            ShipController* wing = follower != nullptr ? follower->getShipController() : nullptr;
            Squadron* squadron = follower != nullptr ? follower->getSquadron() : nullptr;
            if (wing == nullptr || squadron == nullptr || wing->m_movementState == 1)
                continue;
            const vector3 station = ship->getPosition() + squadron->m_strikeGroupOffset * frame;
            if ((follower->getPosition() - station).lengthSquared() >= reach * reach)
                continue;
            if (squadron->m_formation != nullptr)
                squadron->m_formation->m_flightManeuverInProgress = true;
            controllers.push_back(wing);
        }
    }
    m_flightManeuverInProgress = true;
    const std::vector<float> delays =
        maneuver->startDelays(static_cast<uint32_t>(controllers.size()), m_squadron->getStance() == 1);
    for (size_t i = 0; i < controllers.size(); ++i)
        controllers[i]->performFlightManeuver(id, delays[i]);
}

void Formation::specialTurn(float side, float up)
{
    const ShipStatic* type = getLeadShip()->getShipStatic();
    if (type == nullptr)
        return;
    ShipStatic::ManeuverList list;
    if (std::fabs(side) > std::fabs(up))
        list = side < 0.0f ? ShipStatic::SpecialTurnRight : ShipStatic::SpecialTurnLeft;
    else
        list = up < 0.0f ? ShipStatic::SpecialTurnDown : ShipStatic::SpecialTurnUp;
    performRandomFlightManeuver(type->maneuverLists[list]);
}

void Formation::mirror(float upDot)
{
    Ship* ship = getLeadShip();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type == nullptr)
        return;
    performRandomFlightManeuver(type->maneuverLists[upDot >= 0.0f ? ShipStatic::MirrorAbove : ShipStatic::MirrorBelow]);
    m_inverted = !m_inverted;
    // A half turn about the body's own up: heading and side reverse, up stays.
    matrix3 turned = getCoordSys();
    for (int i : {0, 1, 2, 6, 7, 8})
        turned.m[i] = -turned.m[i];
    EntRigidBody::setCoordSys(turned);
}

float Formation::stationSpeedFactor(float distanceSquared)
{
    if (distanceSquared > 1440000.0f)
        return 1.0f;
    if (distanceSquared > 360000.0f)
        return 1.0f + 0.4f * (std::sqrt(distanceSquared) - 600.0f) / 600.0f;
    return 1.4f;
}
