/*
 * Converts between a target fixed in an object's frame and points in the world. The world-space
 * methods look the object up again on each call, so their results follow its current position and
 * rotation and fall to zero once it is no longer alive.
 */
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Mathlib/matrix3.h"

const WeaponTargetInfo WeaponTargetInfo::zero{};

WeaponTargetInfo::WeaponTargetInfo(Ent* object, const vector3& localPoint, const vector3& localNormal,
                                   const vector3& rangeTarget)
{
    // Without an object the range point passed in is dropped as well, whereas reset keeps it.
    if (object != nullptr) {
        m_entID = object->getEntID();
        m_localPoint = localPoint;
        m_localNormal = localNormal;
        m_rangeTarget = rangeTarget;
    }
}

void WeaponTargetInfo::reset(Ent* object, const vector3& localPoint, const vector3& localNormal,
                             const vector3& rangeTarget)
{
    m_entID = object != nullptr ? object->getEntID() : EntID();
    m_localPoint = localPoint;
    m_localNormal = localNormal;
    m_rangeTarget = rangeTarget;
}

vector3 WeaponTargetInfo::getWSTargetPosition() const
{
    const Ent* object = getObject();
    if (object == nullptr)
        return vector3::zero;
    return object->getPosition() + m_localPoint * object->getCoordSys();
}

vector3 WeaponTargetInfo::getWSTargetNormal() const
{
    const Ent* object = getObject();
    return object != nullptr ? m_localNormal * object->getCoordSys() : vector3::zero;
}

vector3 WeaponTargetInfo::getWSTargetPositionPredicted(const vector3& from, float speed) const
{
    const Ent* object = getObject();
    if (object == nullptr)
        return vector3::zero;
    const vector3 point = object->getPosition() + m_localPoint * object->getCoordSys();
    const vector3 velocity = object->getVelocityOfBSPosition(m_localPoint);
    // The first flight time aims at the present point, the second at where the target will be by
    // then. With the target 100 away, receding at 10, and a shot speed of 50, t1 is 2, t2 is 120 /
    // 50 = 2.4 and the lead point lies at 124.
    const float t1 = (point - from).length() / speed;
    const float t2 = (point + velocity * t1 - from).length() / speed;
    return point + velocity * t2;
}
