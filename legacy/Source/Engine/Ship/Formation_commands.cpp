// The legacy formation's commands and what its ships do together: attack, dock, launch and latch
// (each replaces the formation's command), latching to a carrier and riding its animation, moving
// along with an object, weapons, and the circle strafe.
#include <cmath>

#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Mathlib/matrix3.h"

namespace {

// Gives null for a null entity or one of another type, so the cast is made only after the type
// check and callers need a single null test.
Ship* CommandShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

// The unit vector, or (0, 0, 1) for a zero one.
vector3 StrafeUnit(const vector3& v)
{
    const float length = v.length();
    return length != 0.0f ? v * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
}

}  // namespace

// The entity argument is not used: the new command is built from the selection alone.
void Formation::Attack(Ent*, const Selection& targets)
{
    m_circleStrafing = false;
    // The old command is dropped before the new one is constructed. With only the second call, the
    // new command's constructor would run while the formation still held the old one, since an
    // argument is evaluated before the call.
    setFormationCommand(nullptr);
    setFormationCommand(new FormationAttackCommand(this, targets));
}

void Formation::Dock(Ship* carrier, uint32_t path)
{
    m_circleStrafing = false;
    setFormationCommand(nullptr);
    // This edition's formations fly a dock path from its first point.
    auto* dock = new FormationDockCommand(this, carrier, path);
    // Set before the hand-over, so the command already stands at point 0 when setFormationCommand
    // receives it.
    dock->m_currentDockPointID = 0;
    setFormationCommand(dock);
}

void Formation::Launch(Ship* carrier, uint32_t path)
{
    m_circleStrafing = false;
    setFormationCommand(nullptr);
    auto* launch = new FormationLaunchCommand(this, carrier, path);
    launch->m_currentLaunchPointID = 0;
    setFormationCommand(launch);
}

void Formation::Latch(const EntID& target, const vector3& position, const matrix3& orientation, bool salvage)
{
    m_circleStrafing = false;
    setFormationCommand(nullptr);
    setFormationCommand(new FormationLatchCommand(this, target, position, orientation, salvage));
}

// The command's type as a number, or -1 when the formation has none, so a caller must rule out -1
// before casting back.
int32_t Formation::getFormationCommandType() const
{
    return m_formationCommand != nullptr ? static_cast<int32_t>(m_formationCommand->getType()) : -1;
}

// Each ship is latched to the carrier where it is (the carrier's latch manager carries it from then
// on), or let go of.
void Formation::latchShipsTo(Ship* carrier, bool latch)
{
    if (carrier == nullptr)
        return;
    for (Ent* ent : m_Ships) {
        Ship* ship = CommandShip(ent);
        if (ship == nullptr)
            continue;
        if (latch)
            carrier->latchObject(ship, false);
        else
            carrier->unLatchObject(ship);
    }
}

// The offset is in the axes of whatever holds the ship, not in world axes. Each ship uses its own
// holder, and ships that are not latched stay where they are.
void Formation::moveLatchPoint(const vector3& offset)
{
    for (Ent* ent : m_Ships) {
        Ship* ship = CommandShip(ent);
        Ent* holder = ship != nullptr && ship->isLatched() ? ship->getWhatWeAreLatchedTo() : nullptr;
        if (holder == nullptr)
            continue;
        // The holder's frame turns the offset into world axes, so (0, 0, 5) moves the ship five
        // units along the holder's forward row. The latch record below takes the offset unturned.
        ship->setPosition(ship->getPosition() + offset * holder->getCoordSys());
        // The carrier's latch record moves with it, or the carrying would put it back.
        if (EntWithMesh* carrier = holder->getEntMeshPtr())
            carrier->moveLatchedObject(ship, offset);
    }
}

void Formation::matchAdditionalVelocityWith(const Ent* object)
{
    // With no object the bodies keep whatever additional velocity they had; nothing is reset to
    // zero.
    if (object == nullptr)
        return;
    const matrix3 frame = object->getCoordSys();
    auto carry = [&](EntRigidBody* body) {
        RigidBody* rigid = body != nullptr ? body->getRigidBody() : nullptr;
        if (rigid == nullptr)
            return;
        // The body's place in the object's frame, and the object's velocity there.
        const vector3 at = mulTranspose(body->getPosition() - object->getPosition(), frame);
        rigid->setAdditionalVelocity(object->getVelocityOfBSPosition(at));
        // Angular velocity is handed over in the body's own axes, hence the turn by the body's
        // frame and not by the object's.
        rigid->setAdditionalAngularVelocity(mulTranspose(object->getAngularVelocity(), body->getCoordSys()));
    };
    for (Ent* ent : m_Ships)
        carry(CommandShip(ent));
    // The slots are placed round the formation's own body, so it has to be carried as well, or the
    // slots would fall behind the ships.
    carry(this);
}

void Formation::flushTarget()
{
    for (Ent* ent : m_Ships) {
        if (Ship* ship = CommandShip(ent))
            ship->flushWeaponTargets();
    }
}

void Formation::fireAtTarget(const WeaponTargetInfo& target, const Selection& fallback)
{
    for (Ent* ent : m_Ships) {
        if (Ship* ship = CommandShip(ent))
            ship->fireWeaponsAtTarget(target, fallback);
    }
}

// One ship that fired is enough; a formation without ships answers false.
bool Formation::weaponsFiredLastTurn() const
{
    for (Ent* ent : m_Ships) {
        const Ship* ship = CommandShip(ent);
        if (ship != nullptr && ship->weaponsFiredLastTurn())
            return true;
    }
    return false;
}

// Starts the circle on the side where the formation already is. The frame's rows are the sideways
// direction, the axis and the outward direction. With axis (0, 1, 0) and the formation straight
// along z from the centre, d is (0, 0, 1), side is (1, 0, 0) and ahead is (0, 0, 1), so the frame
// starts as the identity.
void Formation::circleStrafe(const DynamicPoint& centre, float radius, float height, const vector3& axis, bool reverse,
                             float angle)
{
    m_circlestrafeRadius = radius;
    m_circlestrafeHeight = height;
    m_circleStrafeTarget = centre;
    m_circleStrafeAngle = angle;
    const vector3 a = StrafeUnit(axis);
    // Half of 15 degrees: each point lies 15 degrees round from the last.
    const float sine = reverse ? -0.1305262f : 0.1305262f;
    // A quaternion holds half the turn: 0.9914449 is the cosine of 7.5 degrees and 0.1305262 its
    // sine. A full circle therefore takes 24 points, and a negative sine runs it the other way.
    m_circleStrafeAdder = quat(0.9914449f, a.x * sine, a.y * sine, a.z * sine);
    const vector3 d = StrafeUnit(getPosition() - centre.getPosition());
    const vector3 side = cross(a, d);
    const vector3 ahead = cross(side, a);
    const matrix3 rows(side.x, side.y, side.z, a.x, a.y, a.z, ahead.x, ahead.y, ahead.z);
    m_circleStrafeCurrent = quat::FromMatrix3(rows);
    m_circleStrafing = true;
    setupNewCircleStrafePoint();
}

// Each call moves the circle on by one step, so call it once per point. The first call, from
// circleStrafe, already aims one step past the formation's own bearing.
void Formation::setupNewCircleStrafePoint()
{
    const quat& a = m_circleStrafeAdder;
    const quat& b = m_circleStrafeCurrent;
    // The product adder times current, written out. The result is stored back, so the turn builds
    // up from call to call.
    m_circleStrafeCurrent = quat(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                                 a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
    matrix3 turned;
    m_circleStrafeCurrent.ToMatrix3(turned);
    // Height goes along the axis and radius outwards. The centre is read again here, so the circle
    // follows a moving target. From an identity frame, a radius of 100 puts the first point about
    // 96.6 outwards and 25.9 to the side.
    const vector3 point =
        m_circleStrafeTarget.getPosition() + vector3(0.0f, m_circlestrafeHeight, m_circlestrafeRadius) * turned;
    FormationTargetInfo target;
    DynamicPoint& at = target.getDynamicPoint();
    at.UseVector(point);
    at.m_velocity = m_circleStrafeTarget.getVelocity();
    target.setAngleToTarget(m_circleStrafeAngle);
    target.setPointToTarget(m_circleStrafeTarget);
    target.setPointToTargetState(FormationTargetInfo::PTT_Ships);
    target.setSlowDownAtGoal(false);
    target.setMoveInfinitelyClose(true);
    target.setMatchGoalHeading(false);
    target.setDoPathFinding(false);
    flyTo(target);
}
