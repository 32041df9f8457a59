// The formation's commands and what the attack styles ask of it: dock, launch, latch, attack,
// carried velocities, weapons and the circle strafe.
#include "Source/Engine/Ship/Formation.h"

#include <cmath>

#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/Selection.h"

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
