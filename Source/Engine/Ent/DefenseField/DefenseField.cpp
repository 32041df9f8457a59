#include "Source/Engine/Ent/DefenseField/DefenseField.h"

#include "Source/Engine/Missile.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"

DefenseField::DefenseField(const EntID& owner) : EntOwnTransform<Ent>(EntType::DefenseField, "DefenseField", true), m_owner(owner) {}

void DefenseField::Set(const vector3& centre, float radius)
{
    m_position = centre;
    boundingSphere = Collision::Sphere(centre, radius);
    boundingSphere.ComputeAABB(box);
    orientedBox.Set(box.Min, box.Max);
    UpdateCollisionProxies();
}

void DefenseField::doCollision(Missile* missile, const Collision::QV2_Point&)
{
    StandIn::record("DefenseField::doCollision", missile != nullptr ? missile->getID() : 0);
}

void DefenseField::doCollision(Bullet* bullet, const Collision::QV2_Point&)
{
    StandIn::record("DefenseField::doCollision(Bullet)", bullet != nullptr ? bullet->getID() : 0);
}

bool DefenseField::doCollision(InstantHit* beam, const Collision::QV2_Point&)
{
    StandIn::record("DefenseField::doCollision(InstantHit)", beam != nullptr ? beam->getID() : 0);
    return false;
}
