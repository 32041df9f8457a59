// How the three mount kinds point, which every edition's weapon shares: a slave taking its
// driver's aim, the muzzle of a fixed barrel, of a gimbal along its last aim and of a turret turned
// by its angles, and the turret's joint motion (its angles to a target, a step of each turn within
// the type's limits, the way home).
#include <cmath>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/Weapon_helpers.h"
#include "Source/Mathlib/fastmath.h"


// The driver's target state is copied as it stands, so a slave picks no target of its own here.
// With no driver nothing is written and the result is false, whatever this weapon's own target
// state says.
bool Weapon::slave()
{
    if (m_slaveDriver == nullptr)
        return false;
    m_isTargeted = m_slaveDriver->m_isTargeted;
    m_ActualTarget = m_slaveDriver->m_ActualTarget;
    m_bLockedOn = m_slaveDriver->m_bLockedOn;
    return m_isTargeted != 0;
}

void WeaponFixed::getWorldSpaceMuzzle(vector3& position, vector3& direction) const
{
    muzzleFrom(m_owner != nullptr ? m_owner->getPosition() : vector3::zero, m_info != nullptr ? m_info->muzzleOffset : vector3::zero,
               vector3(0.0f, 0.0f, 1.0f), position, direction);
}

void WeaponFixed::getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const
{
    // Up is turned by muzzleFrom as a plain direction, so the position arguments are zero and the
    // point that comes back is dropped.
    vector3 unused;
    getWorldSpaceMuzzle(position, direction);
    muzzleFrom(vector3::zero, vector3::zero, vector3(0.0f, 1.0f, 0.0f), unused, up);
}

bool WeaponGimble::slave()
{
    // The base result is dropped: without a driver the answer comes from this weapon's own
    // m_isTargeted. A driver that is null or not a gimbal fails the cast and leaves m_cachedAim as
    // it was.
    Weapon::slave();
    if (auto* master = dynamic_cast<WeaponGimble*>(m_slaveDriver))
        m_cachedAim = master->m_cachedAim;
    return m_isTargeted > 0;
}

void WeaponGimble::getWorldSpaceMuzzle(vector3& position, vector3& direction) const
{
    muzzleFrom(m_owner != nullptr ? m_owner->getPosition() : vector3::zero, m_info != nullptr ? m_info->muzzleOffset : vector3::zero,
               m_cachedAim, position, direction);
}

void WeaponGimble::getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const
{
    getWorldSpaceMuzzle(position, direction);
    const vector3 a = m_cachedAim.lengthSquared() > 0.0f ? m_cachedAim : vector3(0.0f, 0.0f, 1.0f);
    const vector3 localUp =
        weapon_detail::Unit(cross(a, cross(a, vector3(0.0f, 1.0f, 0.0f))), vector3(0.0f, 1.0f, 0.0f));
    vector3 unused;
    muzzleFrom(vector3::zero, vector3::zero, localUp, unused, up);
}

bool WeaponAnimatedTurret::slave()
{
    Weapon::slave();
    // The joint angles are taken over at once, without the steps and limits that moveAzimuthTo and
    // moveDeclinationTo apply.
    if (m_slaveDriver != nullptr) {
        m_azimuthOffset = m_slaveDriver->getAzimuthOffset();
        m_declinationOffset = m_slaveDriver->getDeclinationOffset();
    }
    return m_isTargeted > 0;
}

void WeaponAnimatedTurret::localMuzzle(vector3& point, vector3& direction, vector3& up) const
{
    matrix3 x, y;
    x.MakeRotateX(m_declinationOffset);
    y.MakeRotateY(m_azimuthOffset);
    const vector3 muzzle = m_info != nullptr ? m_info->muzzleOffset : vector3::zero;
    const vector3 latitude = m_info != nullptr ? m_info->latitudeOffset : vector3::zero;
    // The pitch about X comes first, then the shift to the latitude joint, then the turn about Y,
    // so the barrel pivots at the joint and the joint swings with the turret. With both angles 0,
    // a muzzle at (0, 0, 5) and a latitude offset of (0, 2, 0) give (0, 2, 5).
    point = (muzzle * x + latitude) * y;
    direction = vector3(0.0f, 0.0f, 1.0f) * x * y;
    up = vector3(0.0f, 1.0f, 0.0f) * x * y;
}

void WeaponAnimatedTurret::getWorldSpaceMuzzle(vector3& position, vector3& direction) const
{
    vector3 up;
    getWorldSpaceMuzzle(position, direction, up);
}

void WeaponAnimatedTurret::getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const
{
    vector3 point, localDirection, localUp, unused;
    localMuzzle(point, localDirection, localUp);
    muzzleFrom(m_owner != nullptr ? m_owner->getPosition() : vector3::zero, point, localDirection, position, direction);
    muzzleFrom(vector3::zero, vector3::zero, localUp, unused, up);
}

void WeaponAnimatedTurret::getAnglesToTarget(const WeaponTargetInfo& target, float& azimuth, float& declination) const
{
    const vector3 t = getTargetInGunRestCoords(target);
    // A target straight above or below has no heading, so it takes +Z and azimuth 0.
    const vector3 h = (t.x == 0.0f && t.z == 0.0f)
                          ? vector3(0.0f, 0.0f, 1.0f)
                          : weapon_detail::Unit(vector3(t.x, 0.0f, t.z), vector3(0.0f, 0.0f, 1.0f));
    // A target at (1, 0, 0) gives -atan2(1, 0), about -1.57.
    azimuth = -std::atan2(h.x, h.z);
    matrix3 y;
    y.MakeRotateY(azimuth);
    const vector3 latitude = m_info != nullptr ? m_info->latitudeOffset : vector3::zero;
    // The declination is measured from the latitude joint after the turn, not from the gun's
    // origin. With no latitude offset a target at (0, 10, 10) gives acos(0.707), about 0.785. The
    // arc cosine loses the sign, so a target below the joint is negated next.
    const vector3 t2 = weapon_detail::Unit(t - latitude * y, vector3(0.0f, 0.0f, 1.0f));
    declination = safeACos(dot(h, t2));
    if (t2.y < 0.0f)
        declination = -declination;
}

bool WeaponAnimatedTurret::moveAzimuthTo(float angle, float step)
{
    float delta = angle - m_azimuthOffset;
    // From 3.0 to -3.0 the plain difference is -6.0; wrapped it is about 0.28, so a full-circle
    // turret crosses pi the short way.
    if (m_bThreeSixty)
        delta = weapon_detail::WrapAngle(delta);
    bool reached;
    if (std::fabs(delta) > step) {
        m_azimuthOffset += delta < 0.0f ? -step : step;
        reached = false;
    } else {
        m_azimuthOffset += delta;
        reached = true;
    }
    m_azimuthOffset = weapon_detail::WrapAngle(m_azimuthOffset);
    // The limits are applied after the wrap, so the stored angle ends inside them; the result was
    // settled before that.
    if (!m_bThreeSixty && m_static != nullptr)
        m_azimuthOffset = weapon_detail::Clamp(m_azimuthOffset, m_static->m_minAzimuth, m_static->m_maxAzimuth);
    return reached;
}

bool WeaponAnimatedTurret::moveDeclinationTo(float angle, float step)
{
    const float delta = angle - m_declinationOffset;
    bool reached;
    // With a step of 0.1, going from 0 to 0.25 takes three calls: 0.1, 0.2, then 0.25 with true.
    if (std::fabs(delta) > step) {
        m_declinationOffset += delta < 0.0f ? -step : step;
        reached = false;
    } else {
        m_declinationOffset += delta;
        reached = true;
    }
    if (m_static != nullptr)
        m_declinationOffset =
            weapon_detail::Clamp(m_declinationOffset, m_static->m_minDeclination, m_static->m_maxDeclination);
    return reached;
}

void WeaponAnimatedTurret::MoveToHomePosition()
{
    if (m_slaveDriver != nullptr) {
        slave();
        return;
    }
    if (m_static == nullptr)
        return;
    // Each call makes one step at half the type's rate, so the way home takes repeated calls.
    moveAzimuthTo(0.0f, m_static->m_azimuthPerStep * 0.5f);
    moveDeclinationTo(0.0f, m_static->m_declinationPerStep * 0.5f);
}
