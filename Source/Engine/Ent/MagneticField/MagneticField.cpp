/*
 * Settles by a roll whether a projectile gets through, using the record held by the owner ship's
 * type. The record is looked up afresh on each call, so a vanished owner shows up as a null record
 * and not as a stale pointer.
 */
#include "Source/Engine/Ent/MagneticField/MagneticField.h"

#include "Source/Engine/MagneticFieldStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponStatic.h"

const MagneticFieldStatic* MagneticField::getStatic() const
{
    const Ship* owner = getOwner().getShipPtr();
    const ShipStatic* type = owner != nullptr ? owner->getShipStatic() : nullptr;
    return type != nullptr ? type->magneticFieldData.get() : nullptr;
}

bool MagneticField::update(float dt)
{
    if (!isDead() && getOwner().getShipPtr() == nullptr)
        makeDead(RD_None, 0, nullptr);
    return Ent::update(dt);
}

bool MagneticField::decide(const Projectile& p, const Collision::QV2_Point& contact)
{
    const MagneticFieldStatic* type = getStatic();
    if (type == nullptr) {
        // The owner is gone: nothing to stop with until the next update removes the field.
        pass(p);
        return false;
    }
    const float penetration = p.weapon != nullptr ? p.weapon->getMagneticFieldPenetration(type->name) : 0.0f;
    // The order must match the values of p.kind, which also indexes noPenetrateEffects below.
    const float shares[3] = {type->missilePercentage, type->bulletPercentage, type->instantHitPercentage};
    // Works in percent: a share of 40 and a penetration of 25 give 0.4 * 0.75 * 100 = 30, so the
    // projectile passes on a roll of 30 or less.
    const float chance = shares[p.kind] * 0.01f * (1.0f - penetration * 0.01f) * 100.0f;
    if (chance >= roll()) {
        pass(p);
        return false;
    }
    block(p);
    if (p.fire != nullptr)
        hitEffect(p.fire->getFX(5).c_str(), contact.Position);
    hitEffect(type->noPenetrateEffects[p.kind].c_str(), contact.Position);
    callDefenseSpeech(p.shooter);
    return true;
}
