// Weapon fire's own tick and the sphere that follows it, alike in both editions: the life counts
// down before the body's motion is followed, and the fire's area sphere (radius 5) moves with it.
#include "Source/Engine/WeaponFire/WeaponFire.h"

namespace {

constexpr float kFireSphereRadius = 5.0f;

}  // namespace

bool WeaponFire::update(float dt)
{
    m_expireTime -= dt;
    EntZeroMassBody::update(dt);
    return false;
}

void WeaponFire::changedPosition()
{
    boundingSphere = Collision::Sphere(getPosition(), kFireSphereRadius);
    Ent::changedPosition();
}
