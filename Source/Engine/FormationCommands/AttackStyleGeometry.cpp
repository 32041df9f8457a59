/*
 * Stateless geometry for attack styles: tests of how ship and target lie to each other, and the
 * ranges, points and axes derived from their positions and bounding spheres. The yes-or-no tests,
 * closeness and getFacing accept null entities, while idealRange and bestFiringPosition read
 * theirs unchecked.
 */
#include "Source/Engine/FormationCommands/AttackStyleGeometry.h"

#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

namespace AttackStyleGeometry {

// The cast yields null both for a null target and for an entity that is no rigid body, so the one
// test covers both.
bool latchedTo(const Ent* target, const Formation* formation)
{
    const auto* body = dynamic_cast<const EntRigidBody*>(target);
    return body != nullptr && body->isLatched() && formation != nullptr &&
           formation->containsEnt(body->getWhatWeAreLatchedTo());
}

// The tuning flag wins before the target is looked at, so it gives true even for a null target.
bool shouldWeTryToGetAboveTarget(bool tuningAsks, const Ent* target)
{
    if (tuningAsks)
        return true;
    const auto* body = dynamic_cast<const EntRigidBody*>(target);
    return target != nullptr && target->getEntType() == EntType::Ship && body != nullptr && body->isLatched();
}

// A larger dot product means a smaller angle, hence the greater-than: with a cosine of 0.5 the
// ship must be less than 60 degrees off the target's up. Coinciding positions have no direction to
// normalize and count as not above.
bool aboveTarget(const Ship* ship, const Ent* target, float cosAngleFromUp)
{
    if (ship == nullptr || target == nullptr)
        return false;
    vector3 d = ship->getPosition() - target->getPosition();
    if (d.lengthSquared() <= 0.0f)
        return false;
    d.normalize();
    return dot(d, target->getUp()) > cosAngleFromUp;
}

// A missing entity adds nothing. Radii of 50 for the ship and 100 for the target give 160.
float closeness(const Ship* ship, const Ent* target)
{
    const float own = ship != nullptr ? ship->getBoundingSphere().Radius : 0.0f;
    const float other = target != nullptr ? target->getBoundingSphere().Radius : 0.0f;
    return own * 1.2f + other;
}

// The sign comes from the heading and the offset in the x-z plane, so height plays no part.
// Heading along +z with the target towards +x gives -angle; a target dead ahead or behind gives 0
// in the test and so -angle too.
float getFacing(const Ship* ship, const Ent* target, float angle)
{
    if (ship == nullptr || target == nullptr)
        return 0.0f;
    const vector3 d = target->getPosition() - ship->getPosition();
    const vector3 h = ship->getHeading();
    return d.x * h.z - d.z * h.x < 0.0f ? angle : -angle;
}

// Example: radii 50 and 100 bound the nearest range to 60..160. With f = 0.5 and weapon ranges 100
// and 200, m is 25, raised to 60, and the result is 0.5 × 200 = 100. With f = 0.1 the ideal is
// only 20, so the floor of 1.1 × 60 = 66 applies.
float idealRange(const Ship* ship, const Ent* target, float f, float minRange, float maxRange)
{
    const float shipRadius = ship->getBoundingSphere().Radius;
    const float low = 1.2f * shipRadius;
    const float high = low + target->getBoundingSphere().Radius;
    float m = minRange * f * f;
    m = m < low ? low : (m > high ? high : m);
    const float M = maxRange;
    const float ideal = f * (m > M ? 1.1f * m : M);
    return ideal > 1.1f * m ? ideal : 1.1f * m;
}

vector3 bestFiringPosition(const Ship* ship, const vector3& aim, bool level, float ideal)
{
    // Flattening comes before the length test, so a level attack measures its range horizontally.
    // A ship already within the ideal range is not pushed out: it keeps its own offset, only
    // brought to the aim point's height when level.
    vector3 v = ship->getPosition() - aim;
    if (level)
        v.y = 0.0f;
    if (v.length() > ideal && v.lengthSquared() > 0.0f)
        v.NormalizeToLength(ideal);
    return aim + v;
}

bool latchedShip(const Ent* target)
{
    const auto* body = dynamic_cast<const EntRigidBody*>(target);
    return target != nullptr && target->getEntType() == EntType::Ship && body != nullptr && body->isLatched();
}

// The latched test comes first and overrides the coordinate system. Only the chosen branch reads
// its source, so the attacker matters just for the last one.
vector3 runUp(const Ent* target, const WeaponTargetInfo& info, const Ship* attacker, int32_t coordSys)
{
    if (latchedShip(target))
        return target->getUp();
    if (coordSys == 0)
        return info.getWSTargetNormal();
    if (coordSys == 1)
        return target->getUp();
    return attacker->getUp();
}

}  // namespace AttackStyleGeometry
