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
float RecalcPathTime() { return ITweak::i() != nullptr ? ITweak::i()->Formation.RecalcPathTime : 2.0f; }
float PathFollowRadiusSquared() { return ITweak::i() != nullptr ? ITweak::i()->Formation.PathFollowRadius : 2500.0f; }
float PathfindRadiusMultiplier() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusMultiplier : 2.0f; }
float PathfindRadiusAddition() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusAddition : 20.0f; }

// Room for one goal, made with the formation so that it lies beside it: a straight flight needs no
// more, and a longer route grows the list once and keeps its room, so planning again allocates
// nothing. Every squadron has a formation: room for a whole route (a goal is nearly 500 bytes)
// spread each ship's objects over a page more of memory, which the tick paid for once the fleet
// outgrew the caches.
constexpr size_t kGoalReserve = 1;

// Idling stops the flight; the stop is reported as part of the idling, not apart.
int g_quietStops = 0;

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

void Formation::runCommand(float dt)
{
    FormationCommand* command = m_formationCommand;
    if (command == nullptr)
        return;
    // The command may replace itself (a new move, an idle) while it runs; only the command that
    // is still current when it reports done is deleted. The serial tells, not the address: a
    // new command may well reuse the old one's storage.
    const uint32_t serial = m_commandSerial;
    if (command->update(dt) == 1 && serial == m_commandSerial)
        setFormationCommand(nullptr);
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
    m_pathRecalculateTime = RecalcPathTime();
    m_currentReinitializeTime = 0.0f;
    determineProperties();
    if (m_goalAge >= 0.0f)
        updateShipTargets();
}

// ---- Flights -------------------------------------------------------------------------------

// stand-in: none
void Formation::Move(const FormationTargetInfo& target)
{
    m_circleStrafing = false;
    StandIn::record("Formation::Move", getID());
    setFormationCommand(nullptr);
    // The move command flies the target (or keeps a strike-group member with its leader).
    setFormationCommand(new FormationMoveCommand(this, target));
}

void Formation::Dock(Ship* carrier, uint32_t path)
{
    m_circleStrafing = false;
    setFormationCommand(nullptr);
    setFormationCommand(new FormationDockCommand(this, carrier, path));
}

void Formation::Launch(Ship* carrier, uint32_t path)
{
    m_circleStrafing = false;
    setFormationCommand(nullptr);
    setFormationCommand(new FormationLaunchCommand(this, carrier, path));
}

void Formation::matchAdditionalVelocityWith(const Ent* object, float linear, float angular)
{
    if (object == nullptr)
        return;
    // The additional velocities move a body once, in its next step, and are then cleared: set every
    // tick, they carry ship and body along with the object while their controllers fly them
    // within its frame.
    Ship* ship = getLeadShip();
    for (EntRigidBody* body : {static_cast<EntRigidBody*>(ship), static_cast<EntRigidBody*>(this)}) {
        RigidBody* rigid = body != nullptr ? body->getRigidBody() : nullptr;
        if (rigid == nullptr)
            continue;
        const vector3 at = mulTranspose(body->getPosition() - object->getPosition(), object->getCoordSys());
        rigid->setAdditionalVelocity(object->getVelocityOfBSPosition(at) * linear);
        rigid->setAdditionalAngularVelocity(mulTranspose(object->getAngularVelocity() * angular, body->getCoordSys()));
    }
}

void Formation::latchShipsTo(Ship* carrier, bool latch)
{
    Ship* ship = getLeadShip();
    if (carrier == nullptr || ship == nullptr)
        return;
    if (latch)
        carrier->latchObject(ship, false);
    else
        carrier->unLatchObject(ship);
}

void Formation::moveLatchPoint(Ship* carrier, const vector3& delta)
{
    Ship* ship = getLeadShip();
    if (carrier == nullptr || ship == nullptr)
        return;
    // The body moves through its own setPosition, so that it does not fly back to where it was;
    // the latch point moves by the displacement alone (the latch keeps the rest of the offset).
    setPosition(getPosition() + delta * carrier->getCoordSys());
    Ent* holder = ship->isLatched() ? ship->getWhatWeAreLatchedTo() : nullptr;
    if (EntWithMesh* mesh = holder != nullptr ? holder->getEntMeshPtr() : nullptr)
        mesh->moveLatchedObject(ship, delta);
}

void Formation::MoveToAttack(const FormationTargetInfo& target)
{
    const Squadron* squadron = m_squadron;
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr && squadron->m_strikeGroupFollow.getEntPtr() != nullptr)
        return;
    Move(target);
}

namespace {

// A strike-group member whose attack styles may only turn it: it keeps flying where it was sent.
bool MovementDisabledMember(const Squadron* squadron)
{
    return squadron != nullptr && squadron->m_strikeGroup != nullptr && squadron->m_attackStyleMovementDisabled;
}

}  // namespace

// stand-in: none
void Formation::Attack(Ent*, const Selection& targets, bool healing)
{
    StandIn::record("Formation::Attack", getID());
    // A member that may not move for its attack flies on where it was going; the new command's
    // start stops the formation first.
    const bool keepFlight = m_formationCommand != nullptr && MovementDisabledMember(m_squadron);
    const FormationTargetInfo kept = keepFlight ? m_originalGoal : FormationTargetInfo();
    setFormationCommand(nullptr);
    setFormationCommand(new FormationAttackCommand(this, targets, healing));
    if (keepFlight) {
        flyTo(kept);
        return;
    }
    // A member that is not agile keeps its station in its strike group while it attacks.
    const Squadron* squadron = m_squadron;
    const Ent* followed = squadron != nullptr && squadron->m_strikeGroup != nullptr && !squadron->m_strikeGroupAgile
                              ? squadron->m_strikeGroupFollow.getAliveEntPtr()
                              : nullptr;
    if (followed == nullptr)
        return;
    const Ship* leader = followed->getEntType() == EntType::Ship ? static_cast<const Ship*>(followed) : nullptr;
    if (leader != nullptr) {
        FlyToSquadron station(leader->getSquadron(), squadron->m_strikeGroupOffset);
        station.setMatchGoalHeading(true);
        flyTo(station);
    } else {
        FlyToSpaceObject station(followed, squadron->m_strikeGroupOffset, true);
        station.setMatchGoalHeading(true);
        flyTo(station);
    }
}

void Formation::Latch(const EntID& target, const vector3& position, const matrix3& orientation, bool salvage)
{
    setFormationCommand(nullptr);
    setFormationCommand(new FormationLatchCommand(this, target, position, orientation, salvage));
}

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

void Formation::doFlyTo(float dt)
{
    if (m_originalGoal.getDoPathFinding() && m_hasTarget) {
        m_pathRecalculateTime += dt;
        if (m_pathRecalculateTime > RecalcPathTime()) {
            const FormationTargetInfo again = m_originalGoal;
            flyTo(again);
        }
    }
    if (m_newGoal) {
        m_newGoal = false;
        if (!m_formationGoals.empty()) {
            const FormationTargetInfo goal = m_formationGoals.front();
            const vector3 toGoal = goal.getDynamicPoint().getPosition() - getPosition();
            const float distance = toGoal.length();
            if (!goal.getDisableFlightManeuvers() && distance > m_controller->m_maxStopDistance && distance > 0.0f) {
                const vector3 d = toGoal * (1.0f / distance);
                const matrix3 frame = getCoordSys();
                const float ahead = dot(frame.GetRow(2), d);
                const float up = dot(frame.GetRow(1), d);
                if (m_cosMirrorAngle != 1.0f && ahead < -m_cosMirrorAngle) {
                    mirror(up);
                } else if (m_cosSpecialTurnAngle != 1.0f && ahead < -m_cosSpecialTurnAngle && getLeadShip() != nullptr) {
                    const ShipStatic* type = getLeadShip()->getShipStatic();
                    const float side = dot(frame.GetRow(0), d);
                    if (type != nullptr) {
                        ShipStatic::ManeuverList list;
                        if (std::fabs(side) > std::fabs(up))
                            list = side < 0.0f ? ShipStatic::SpecialTurnRight : ShipStatic::SpecialTurnLeft;
                        else
                            list = up < 0.0f ? ShipStatic::SpecialTurnDown : ShipStatic::SpecialTurnUp;
                        performRandomFlightManeuver(type->maneuverLists[list]);
                    }
                }
            }
            m_controller->setGoal(goal.getDynamicPoint());
            m_controller->m_slowDownAtGoal = goal.getSlowDownAtGoal();
            m_controller->m_useMaxSpeed = goal.getMaxVelocity() != 0.0f;
            m_controller->m_maxSpeed = goal.getMaxVelocity();
            m_controller->m_useMinSpeed = goal.getMinVelocity() != 0.0f;
            m_controller->m_minSpeed = goal.getMinVelocity();
            m_controller->m_neverReturnFinished = goal.getMoveInfinitelyClose();
            m_controller->m_enforceMaximumAngles = goal.getEnforceMaxAngles();
            m_controller->m_matchGoalHeading = goal.getMatchGoalHeading();
            m_controller->m_forceBehaviour = goal.getForceBehaviour();
            m_pointShips = goal.getPointToTargetState() != FormationTargetInfo::PTT_None;
            if (goal.getPointToTargetState() == FormationTargetInfo::PTT_ShipsAndFormation) {
                m_controller->m_pointInDirectionFlying = false;
                m_controller->m_target = goal.getPointToTarget();
                m_controller->m_angleToTarget = goal.getAngleToTarget();
            } else {
                m_controller->m_pointInDirectionFlying = true;
            }
        }
    }
    if (!m_formationGoals.empty() && m_controller->reachedGoal(false, PathFollowRadiusSquared())) {
        m_formationGoals.erase(m_formationGoals.begin());
        m_newGoal = true;
    }
}

// stand-in: none
void Formation::stop()
{
    m_circleStrafing = false;
    if (g_quietStops == 0)
        StandIn::record("Formation::stop", getID());
    m_controller->m_matchGoalHeading = true;
    m_controller->m_neverReturnFinished = false;
    m_controller->m_enforceMaximumAngles = true;
    m_controller->m_forceBehaviour = FormationController::FB_None;
    m_controller->m_pointInDirectionFlying = true;
    m_controller->stop();
    m_pointShips = false;
    m_originalGoal.setDoPathFinding(false);
    m_originalGoal.getDynamicPoint().UseVector(getPosition());
    m_originalGoal.setMatchGoalHeading(false);
    m_hasTarget = true;
    m_formationGoals.clear();
    m_newGoal = false;
}

// stand-in: none
void Formation::Idle()
{
    StandIn::record("Formation::Idle", getID());
    setFormationCommand(nullptr);
    ++g_quietStops;
    stop();
    --g_quietStops;
}

// ---- Where the flight stands -------------------------------------------------------------

bool Formation::reachedGoal(bool matchRotation, float radiusSquared) const
{
    const float limit = radiusSquared != 0.0f ? radiusSquared : m_controller->m_positionEpsilonSqr;
    if ((getPosition() - m_originalGoal.getDynamicPoint().getPosition()).lengthSquared() > limit)
        return false;
    return !matchRotation || matchedGoalRotation();
}

bool Formation::matchedGoalRotation() const
{
    const matrix3 body = getCoordSys();
    const matrix3& goal = m_originalGoal.getDynamicPoint().getMatrix();
    return (body.GetRow(2) - goal.GetRow(2)).lengthSquared() <= m_controller->m_forwardEpsilonSqr &&
           (body.GetRow(1) - goal.GetRow(1)).lengthSquared() <= m_controller->m_upEpsilonSqr;
}

bool Formation::finishedMovementGoals(bool matchRotation, float radiusSquared, bool checkShip) const
{
    if (m_newGoal || m_controller == nullptr)
        return !m_newGoal;
    if (!reachedGoal(matchRotation, radiusSquared))
        return false;
    if (!checkShip)
        return true;
    const Ship* ship = getLeadShip();
    if (ship == nullptr)
        return true;
    const float limit = radiusSquared != 0.0f ? radiusSquared : m_controller->m_positionEpsilonSqr;
    return (ship->getPosition() - m_controller->m_goal.getPosition()).lengthSquared() < limit;
}

bool Formation::finishedPathAsFarAsItGoes(float radiusSquared) const
{
    if (!m_originalGoal.getDoPathFinding())
        return reachedGoal(false, radiusSquared);
    if (m_formationGoals.empty())
        return true;
    return m_formationGoals.size() == 1 && m_controller->reachedGoal(false, radiusSquared);
}

// ---- Moving the body -------------------------------------------------------------------------

void Formation::reaim(const vector3* position, const matrix3* orientation, bool keepOriginal)
{
    if (m_controller == nullptr)
        return;
    DynamicPoint goal = m_controller->m_goal;
    if (position != nullptr)
        goal.UseVector(*position);
    if (orientation != nullptr) {
        goal.m_orientation = *orientation;
        goal.invalidate();
    }
    if (!keepOriginal)
        m_originalGoal.setDynamicPoint(goal);
    m_controller->setGoal(goal);
}

void Formation::setPosition(const vector3& position)
{
    reaim(&position, nullptr, false);
    EntRigidBody::setPosition(position);
}

void Formation::setCoordSys(const quat& orientation)
{
    matrix3 m;
    orientation.ToMatrix3(m);
    reaim(nullptr, &m, false);
    EntRigidBody::setCoordSys(orientation);
}

void Formation::setCoordSys(const matrix3& orientation)
{
    reaim(nullptr, &orientation, true);
    EntRigidBody::setCoordSys(orientation);
}

void Formation::setTransform(const vector3& position, const matrix3& orientation)
{
    reaim(&position, &orientation, false);
    EntRigidBody::setTransform(position, orientation);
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

// ---- The rest ------------------------------------------------------------------------------

void Formation::setFormationCommand(FormationCommand* command)
{
    if (command != m_formationCommand) {
        // A circle belongs to the command that began it (a restored command taking its place
        // again keeps the circle it was flying).
        if (m_formationCommand != nullptr)
            m_circleStrafing = false;
        delete m_formationCommand;
    }
    m_formationCommand = command;
    ++m_commandSerial;
}

Ent* Formation::getEntToNotCollideWith() const
{
    return m_formationCommand != nullptr ? m_formationCommand->getEntToNotAvoid() : nullptr;
}

Ent* Formation::getEntToNotAvoid() const { return getEntToNotCollideWith(); }

uint32_t Formation::getShipsCount() const { return getLeadShip() != nullptr ? 1u : 0u; }

Ship* Formation::getLeadShip() const { return m_squadron != nullptr ? m_squadron->m_ship : nullptr; }

bool Formation::containsEnt(const Ent* object) const
{
    return object != nullptr && object == static_cast<const Ent*>(getLeadShip());
}

namespace {

// The oriented box of the ship type's model in the ship's own space; false without a ship, for a
// dying one or for a type without a model.
bool ModelBox(const Ship* ship, Collision::OBB& box)
{
    if (ship == nullptr || ship->isZombie())
        return false;
    const EntStatic* type = ship->getStatic();
    if (type == nullptr || type->model == nullptr)
        return false;
    box = type->model->GetLocalOBB();
    return true;
}

}  // namespace

vector3 Formation::getFormationExtents() const
{
    Collision::OBB box;
    return ModelBox(getLeadShip(), box) ? box.Extents : vector3::zero;
}

bool Formation::getExactFormationExtents(vector3& min, vector3& max) const
{
    // In the ship's own space, not where the ship is in the world (callers lay squadrons out
    // around their own positions).
    Collision::OBB box;
    if (!ModelBox(getLeadShip(), box)) {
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

void Formation::performRandomFlightManeuver(const std::vector<uint32_t>& ids)
{
    if (ids.empty() || randomStreams == nullptr)
        return;
    const uint32_t id = ids[randomStreams->stream(3).hashRandom() % static_cast<uint32_t>(ids.size())];
    if (id != 0)
        performFlightManeuver(id);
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

namespace {

// The "Formation" chunk's version. 2: the circle strafe as its point, the turn between points and
// the last point's rotation. 1 (no version row): as its centre object, axis and direction; such a
// circle goes on from the body's bearing.
constexpr uint32_t kChunkVersion = 2;

// What a load reads beside the members: the version and a version 1 circle (game thread only).
struct LoadedRows {
    uint32_t version = 1;
    bool active = false;
    bool clockwise = false;
    bool faceTarget = false;
    EntID centre;
    float radius = 0.0f;
    float height = 0.0f;
    vector3 axis;
};
LoadedRows g_loaded;

template <class T>
uintptr_t At(T& member)
{
    return reinterpret_cast<uintptr_t>(&member);
}

template <size_t A, size_t B>
constexpr std::array<SaveData, A + B> Join(const SaveData (&a)[A], const SaveData (&b)[B])
{
    std::array<SaveData, A + B> rows{};
    std::copy(std::begin(a), std::end(a), rows.begin());
    std::copy(std::begin(b), std::end(b), rows.begin() + A);
    return rows;
}

// A quaternion no rotation has: the circle's last point is still to be found (postRestore).
bool Unset(const quat& q) { return q.w == 0.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }

}  // namespace

struct FormationSaveRows {
    static const SaveData rows[19];
    static const SaveData written[1];
    static const SaveData read[8];
};

constexpr SaveData FormationSaveRows::rows[19] = {
    SaveRow::Pointer<FormationController>("m_formationController", QV_SAVE_OFFSET(Formation, m_controller), 1, SDF_Determ),
    SaveRow::Pointer<Squadron>("m_squadron", QV_SAVE_OFFSET(Formation, m_squadron), 1, SDF_Determ),
    SaveRow::Plain("m_pointShips", QV_SAVE_OFFSET(Formation, m_pointShips), 1, 1, SDF_Determ),
    SaveRow::Plain("m_newGoal", QV_SAVE_OFFSET(Formation, m_newGoal), 1, 1, SDF_Determ),
    SaveRow::Plain("m_currentReinitializeTime", QV_SAVE_OFFSET(Formation, m_currentReinitializeTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_pathRecalculateTime", QV_SAVE_OFFSET(Formation, m_pathRecalculateTime), 4, 1, SDF_Determ),
    SaveRow::Embedded<FormationTargetInfo>("m_originalGoal", QV_SAVE_OFFSET(Formation, m_originalGoal), 1, SDF_Determ),
    SaveRow::Plain("m_goalAge", QV_SAVE_OFFSET(Formation, m_goalAge), 4, 1, SDF_Determ),
    SaveRow::Plain("m_flightManeuverInProgress", QV_SAVE_OFFSET(Formation, m_flightManeuverInProgress), 1, 1, SDF_Determ),
    SaveRow::Plain("m_inverted", QV_SAVE_OFFSET(Formation, m_inverted), 1, 1, SDF_Determ),
    SaveRow::Plain("m_hasTarget", QV_SAVE_OFFSET(Formation, m_hasTarget), 1, 1, SDF_Determ),
    SaveRow::Custom("m_formationGoals", QV_SAVE_OFFSET(Formation, m_formationGoals), &Formation::SaveGoals,
                    &Formation::LoadGoals, SDF_Determ),
    SaveRow::Plain("m_circleStrafing", QV_SAVE_OFFSET(Formation, m_circleStrafing), 1, 1, SDF_Determ),
    SaveRow::Plain("m_circlestrafeRadius", QV_SAVE_OFFSET(Formation, m_circlestrafeRadius), 4, 1, SDF_Determ),
    SaveRow::Plain("m_circlestrafeHeight", QV_SAVE_OFFSET(Formation, m_circlestrafeHeight), 4, 1, SDF_Determ),
    SaveRow::Plain("m_circleStrafeAngle", QV_SAVE_OFFSET(Formation, m_circleStrafeAngle), 4, 1, SDF_Determ),
    SaveRow::Embedded<DynamicPoint>("m_circleStrafeTarget", QV_SAVE_OFFSET(Formation, m_circleStrafeTarget), 1, SDF_Determ),
    SaveRow::Plain("m_circleStrafeAdder", QV_SAVE_OFFSET(Formation, m_circleStrafeAdder), 4, 4, SDF_Determ),
    SaveRow::Plain("m_circleStrafeCurrent", QV_SAVE_OFFSET(Formation, m_circleStrafeCurrent), 4, 4, SDF_Determ),
};

namespace {

bool SaveChunkVersion(void*, SaveGameData* data, SaveType)
{
    return data->getStream()->writeEntry(&kChunkVersion, 4);
}

}  // namespace

// The version is written from the constant (one 4-byte entry, as a plain row writes it) and read
// into the load's record, with the rows of a version 1 circle.
constexpr SaveData FormationSaveRows::written[1] = {
    SaveRow::Custom("m_chunkVersion", 0, &SaveChunkVersion, nullptr, SDF_Determ),
};
const SaveData FormationSaveRows::read[8] = {
    SaveRow::Kind("m_chunkVersion", At(g_loaded.version), SDT_Plain, 1, 4, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeActive", At(g_loaded.active), SDT_Plain, 1, 1, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeClockwise", At(g_loaded.clockwise), SDT_Plain, 1, 1, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeFaceTarget", At(g_loaded.faceTarget), SDT_Plain, 1, 1, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeCentre", At(g_loaded.centre), SDT_EntID, 1, 4, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeRadius", At(g_loaded.radius), SDT_Plain, 1, 4, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeHeight", At(g_loaded.height), SDT_Plain, 1, 4, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeAxis", At(g_loaded.axis), SDT_Plain, 3, 4, SDF_Determ | SDF_Absolute),
};

namespace {

constexpr std::array<SaveData, 20> kWrittenRows = Join(FormationSaveRows::rows, FormationSaveRows::written);
const std::array<SaveData, 27> kReadRows = Join(FormationSaveRows::rows, FormationSaveRows::read);

}  // namespace

bool Formation::SaveGoals(void* member, SaveGameData* data, SaveType type)
{
    auto& goals = *static_cast<std::vector<FormationTargetInfo>*>(member);
    data->getStream()->Write(static_cast<uint32_t>(goals.size()));
    for (FormationTargetInfo& goal : goals) {
        if (!data->writeSaveable("Formation:m_formationGoals", &goal, type))
            return false;
    }
    return true;
}

bool Formation::LoadGoals(void* member, SaveGameData* data)
{
    auto& goals = *static_cast<std::vector<FormationTargetInfo>*>(member);
    goals.clear();
    uint32_t count = 0;
    SaveStream* stream = data->getStream();
    // A goal holds at least its chunk's name twice: a count past what is left is a damaged record.
    static const uint32_t kLeastGoalBytes = 2 * static_cast<uint32_t>(sizeof("FormationTargetInfo"));
    if (!stream->Read(count) || stream->overran() || !data->countFits("Formation:m_formationGoals", count, kLeastGoalBytes))
        return false;
    // Every goal has its place before any is read: the post-restore list keeps their addresses,
    // which a vector growing under it would move.
    goals.resize(count);
    for (FormationTargetInfo& goal : goals) {
        if (!data->readSaveable("Formation:m_formationGoals", &goal) || stream->overran())
            return false;
    }
    return true;
}

bool Formation::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kWrittenRows>(data, *this, "Formation", this, type) && EntRigidBody::save(data, type);
}

bool Formation::restore(SaveGameData* data)
{
    g_loaded = LoadedRows();
    const bool read = data->readChunksOf(*this, "Formation", this, kReadRows);
    // Taken out at once: the record holds an object reference no longer than the load.
    const LoadedRows loaded = g_loaded;
    g_loaded = LoadedRows();
    if (!read)
        return false;
    if (loaded.version < 2 && loaded.active) {
        // The point circled is the centre object; the last point's rotation is found from the
        // body's bearing once every object is back. Until then the point's fixed position, which
        // an object's point does not use, holds the axis.
        m_circleStrafing = true;
        m_circlestrafeRadius = loaded.radius;
        m_circlestrafeHeight = loaded.height;
        m_circleStrafeAngle = loaded.faceTarget ? 90.0f : 0.0f;
        m_circleStrafeTarget = DynamicPoint();
        m_circleStrafeTarget.m_Type = DynamicPoint::SpaceObject;
        m_circleStrafeTarget.m_EntID = loaded.centre;
        m_circleStrafeTarget.m_Position = loaded.axis;
        m_circleStrafeTarget.m_OffsetInBodySpace = false;
        m_circleStrafeAdder = circleStrafeStep(loaded.axis, loaded.clockwise);
        m_circleStrafeCurrent = quat(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return EntRigidBody::restore(data);
}

void Formation::postRestore(SaveGameData* data)
{
    m_restoring = false;
    EntRigidBody::postRestore(data);
    resumeSavedCircle();
    // The body restores its controllers by reference; one restored without it is attached again.
    if (m_controller != nullptr && m_rigidBody != nullptr && !m_controller->isControllingRigidBody())
        m_rigidBody->addController(m_controller);
}

void Formation::resumeSavedCircle()
{
    if (!m_circleStrafing || !Unset(m_circleStrafeCurrent))
        return;
    const vector3 axis = m_circleStrafeTarget.m_Position;
    m_circleStrafeTarget.m_Position = vector3::zero;
    m_circleStrafeTarget.invalidate();
    m_circleStrafeCurrent = AttackStyleMath::circleFrame(axis, getPosition() - m_circleStrafeTarget.getPosition());
}

void Formation::RemoveFromSimulation()
{
    // A formation out of the simulation is no longer saved, and its controller must not be either:
    // a restored game would hold it with no formation to delete it. It lives on, unlisted, until
    // the formation is deleted.
    if (m_controller != nullptr) {
        m_controller->setSaveable(false);
        m_controller->Unlink();
    }
    EntRigidBody::RemoveFromSimulation();
}

// ---- What the attack styles ask ---------------------------------------------------------------

void Formation::attackStyleFlyTo(const FormationTargetInfo& target)
{
    m_circleStrafing = false;
    if (MovementDisabledMember(m_squadron) && m_squadron->m_strikeGroupFollow.getID() != 0) {
        // The style may only turn it: the flight it has, facing as the style asks.
        FormationTargetInfo facing = m_originalGoal;
        facing.setPointToTarget(target.getPointToTarget());
        facing.setPointToTargetState(target.getPointToTargetState());
        facing.setAngleToTarget(target.getAngleToTarget());
        facing.setEnforceMaxAngles(false);
        flyTo(facing);
        return;
    }
    flyTo(target);
}

void Formation::fireAtTarget(const WeaponTargetInfo& target, const Selection& fallback, bool healing)
{
    Ship* ship = getLeadShip();
    if (ship == nullptr)
        return;
    if (healing)
        ship->fireHealingWeaponsAtTarget(target, fallback);
    else
        ship->fireWeaponsAtTarget(target, fallback);
}

void Formation::flushTarget()
{
    if (Ship* ship = getLeadShip())
        ship->flushWeaponTargets();
}

bool Formation::weaponsFiredLastTurn() const
{
    const Ship* ship = getLeadShip();
    return ship != nullptr && ship->weaponsFiredLastTurn();
}

quat Formation::circleStrafeStep(const vector3& axis, bool reverse)
{
    // Half of 15 degrees: each point lies 15 degrees round from the last.
    constexpr float kCos = 0.9914449f;
    const float sine = reverse ? -0.1305262f : 0.1305262f;
    return quat(kCos, axis.x * sine, axis.y * sine, axis.z * sine);
}

void Formation::circleStrafe(const DynamicPoint& target, float radius, float height, const vector3& axis, bool reverse,
                             bool faceTarget)
{
    m_circlestrafeRadius = radius;
    m_circlestrafeHeight = height;
    m_circleStrafeTarget = target;
    m_circleStrafeAngle = faceTarget ? 90.0f : 0.0f;
    m_circleStrafeAdder = circleStrafeStep(axis, reverse);
    m_circleStrafeCurrent = AttackStyleMath::circleFrame(axis, getPosition() - target.getPosition());
    m_circleStrafing = true;
    setupNewCircleStrafePoint();
}

void Formation::updateCircleStrafing()
{
    if (m_controller != nullptr && m_controller->reachedGoal(false, 0.0f))
        setupNewCircleStrafePoint();
}

void Formation::setupNewCircleStrafePoint()
{
    m_circleStrafeCurrent = AttackStyleMath::multiply(m_circleStrafeAdder, m_circleStrafeCurrent);
    // The rotation's heading and up: its turned z and y axes.
    const vector3 heading = AttackStyleMath::rotate(m_circleStrafeCurrent, vector3(0.0f, 0.0f, 1.0f));
    const vector3 up = AttackStyleMath::rotate(m_circleStrafeCurrent, vector3(0.0f, 1.0f, 0.0f));
    vector3 offset = heading * m_circlestrafeRadius + up * (m_circlestrafeRadius * m_circlestrafeHeight);
    const float length = offset.length();
    if (length > 0.0f)
        offset = offset * (m_circlestrafeRadius / length);
    FormationTargetInfo point;
    DynamicPoint& at = point.getDynamicPoint();
    at.UseDynamicPosition(m_circleStrafeTarget);
    at.m_Offset = offset;
    at.m_OffsetInBodySpace = false;
    at.invalidate();
    point.setPointToTarget(m_circleStrafeTarget);
    point.setPointToTargetState(m_circleStrafeAngle == 0.0f ? FormationTargetInfo::PTT_Ships
                                                            : FormationTargetInfo::PTT_ShipsAndFormation);
    point.setAngleToTarget(0.0f);
    point.setSlowDownAtGoal(false);
    point.setMoveInfinitelyClose(true);
    point.setMatchGoalHeading(false);
    point.setDoPathFinding(false);
    flyTo(point);
}

bool Formation::queryStrafe(float* radius, float* height) const
{
    if (!m_circleStrafing)
        return false;
    if (radius != nullptr)
        *radius = m_circlestrafeRadius;
    if (height != nullptr)
        *height = m_circlestrafeHeight;
    return true;
}

void Formation::adjustStrafe(const float* radius, const float* height, const vector3& axis, const bool* reverse)
{
    if (!m_circleStrafing)
        return;
    if (radius != nullptr)
        m_circlestrafeRadius = *radius;
    if (height != nullptr)
        m_circlestrafeHeight = *height;
    if (reverse != nullptr)
        m_circleStrafeAdder = circleStrafeStep(axis, *reverse);
}
