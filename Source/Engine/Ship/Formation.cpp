// What both editions' formations fly alike: the flight core (goals handed to the controller one
// by one, stops, reaching the goal, moving the body), the move command and the maneuver draw.
#include "Source/Engine/Ship/Formation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>

#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationPathFinder.h"
#include "Source/Engine/StandIn.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Engine/savestream.h"

namespace {

// Idling stops the flight; the stop is reported as part of the idling, not apart.
int g_quietStops = 0;

// The tuning file's values, or their defaults before it is loaded.
float PathFollowRadiusSquared() { return ITweak::i() != nullptr ? ITweak::i()->Formation.PathFollowRadius : 2500.0f; }
float PathfindRadiusMultiplier() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusMultiplier : 2.0f; }
float PathfindRadiusAddition() { return ITweak::i() != nullptr ? ITweak::i()->Avoidance.formationPathfindRadiusAddition : 20.0f; }

}  // namespace

float Formation::recalcPathTime() { return ITweak::i() != nullptr ? ITweak::i()->Formation.RecalcPathTime : 2.0f; }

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

void Formation::planFlight(const FormationTargetInfo& target, int family, const Ent* followed, std::list<vector3>& route)
{
    m_formationGoals.clear();
    m_originalGoal = target;
    m_hasTarget = true;
    if (!target.getDoPathFinding()) {
        m_formationGoals.push_back(target);
    } else {
        if (getLeadShip() == nullptr)
            return;
        const vector3 e = getFormationExtents();
        const float radius = std::max(e.z, e.x) * PathfindRadiusMultiplier() + PathfindRadiusAddition();
        const float height = e.y * PathfindRadiusMultiplier() + PathfindRadiusAddition();
        const vector3 end = target.getDynamicPoint().getPosition();
        FormationPathFinder::findPath(radius, height, family, getPosition(), end, route, this);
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
                if (aim.m_Type == DynamicPoint::Fixed) {
                    aim.UseVector(point);
                } else if (followed != nullptr && !followed->isDead()) {
                    aim.m_Offset = mulTranspose(point - followed->getPosition(), followed->getCoordSys());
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
        if (m_pathRecalculateTime > recalcPathTime()) {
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
                    specialTurn(dot(frame.GetRow(0), d), up);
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

void Formation::performRandomFlightManeuver(const std::vector<uint32_t>& ids)
{
    if (ids.empty() || randomStreams == nullptr)
        return;
    const uint32_t id = ids[randomStreams->stream(3).hashRandom() % static_cast<uint32_t>(ids.size())];
    if (id != 0)
        performFlightManeuver(id);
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

void Formation::updateCircleStrafing()
{
    if (m_controller != nullptr && m_controller->reachedGoal(false, 0.0f))
        setupNewCircleStrafePoint();
}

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

bool Formation::shipModelBox(const Ship* ship, Collision::OBB& box)
{
    if (ship == nullptr || ship->isZombie())
        return false;
    const EntStatic* type = ship->getStatic();
    if (type == nullptr || type->model == nullptr)
        return false;
    box = type->model->GetLocalOBB();
    return true;
}
