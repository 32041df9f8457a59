/*
 * Turns one hit or miss result into its effect on an object. Both public functions reject a null
 * source, wrap it in FireSource or MissileSource and call the Apply template, which picks a
 * handler by the result's type. The handlers put their questions to the source, so shots and
 * missiles share one set of rules. The result's affectee is not read here: the object passed in is
 * the one affected. DamageHealth and Disable draw from a shared random stream, so the order of
 * calls matters.
 */
#include "Source/Engine/WeaponResult.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponFire/WeaponTargetAccess.h"

namespace {

// Without tweak data the ratio is 0, so the friendly hits it scales come to nothing; the charge
// factor below falls back to 1 instead.
float FriendlyFireRatio()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->WeaponFire.FriendlyFireRatio : 0.0f;
}

float DamageToChargeFactor()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->DustCloud.damageToChargeFactor : 1.0f;
}

// What a result asks of its source, for weapon fire and for missiles alike.
struct FireSource {
    // Borrowed for one call and never null here, since ApplyWeaponResult checks it first.
    WeaponFire* fire;
    int32_t playerIndex() const { return fire->m_playerIndex; }
    const WeaponStatic* weapon() const { return fire->getWeaponStatic(); }
    Ship* ownerShip() const { return fire->getOwnerShip(); }
    float damageMultiplier() const { return fire->getDamageMultiplier(); }
    float takeDamage(Ent* object, float amount) const { return object->takeDamage(amount, fire); }
    float timeLeft() const { return fire->getExpireTime(); }
    Ent* self() const { return fire; }
    const WeaponFireStatic* fireStatic() const { return fire->getFireStatic(); }
    float latch(Ent*, const vector3&, const vector3&) const { return 0.0f; }
};

// Answers the same calls as FireSource, name for name, because the templates below are built with
// either.
struct MissileSource {
    Missile* missile;
    int32_t playerIndex() const { return missile->getPlayerIndex(); }
    const WeaponStatic* weapon() const { return missile->getWeaponStatic(); }
    Ship* ownerShip() const { return missile->getOwnerShip(); }
    float damageMultiplier() const { return missile->getDamageMultiplier(); }
    float takeDamage(Ent* object, float amount) const { return object->takeDamage(amount, missile); }
    float timeLeft() const { return missile->getExpireTime(); }
    Ent* self() const { return missile; }
    const WeaponFireStatic* fireStatic() const { return missile->getFireStatic(); }
    float latch(Ent* object, const vector3& position, const vector3& direction) const
    {
        EntWithMesh* target = object != nullptr ? object->getEntMeshPtr() : nullptr;
        // A missile that already sits on something must not be moved again; setLatched below
        // closes this path for later results.
        if (target == nullptr || missile->isLatched())
            return 0.0f;
        // The centre goes one bounding radius past the hit point along the direction.
        const vector3 point = position + weaponUnitOrForward(direction) * missile->getBoundingSphere().Radius;
        const vector3 back = weaponUnitOrForward(-direction);
        // The old row 0 only settles the roll about the new axis; the cross products then square
        // the other two rows to it, with row 0 x row 1 = row 2.
        const vector3 r0 = missile->getCoordSys().GetRow(0);
        const vector3 side = weaponUnitOrForward(cross(back, r0));
        const vector3 up = weaponUnitOrForward(cross(side, back));
        matrix3 orientation;
        orientation.PutVector3InRow(0, up);
        orientation.PutVector3InRow(1, side);
        orientation.PutVector3InRow(2, back);
        missile->setTransform(point, orientation);
        if (MadState* state = missile->getMadState())
            state->setState(MADSTATE_Docked);
        target->latchObject(missile, false);
        missile->setLatched(true);
        return 0.0f;
    }
};

// A disabled ship's engine trails go out.
void EngineTrailsOff(Ship* ship) { SimHooks::visuals().engineTrailsOff(ship); }

// The shooter counts as allied when the object's owner is the shooter's player or its ally.
bool ShooterIsAllied(Ent* object, int32_t shooter)
{
    const EntWithMesh* mesh = object->getEntMeshPtr();
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    if (owner == nullptr)
        return false;
    return owner->m_playerIndex == shooter || Alliance::isAllied(owner->m_playerIndex, shooter);
}

// Draws once per call, even when both parameters are equal. Parameters 10 and 20 with a draw of
// 0.25 give 12.5.
float RandomValue(const WeaponStatic::WeaponResult& result)
{
    const float r = weaponRandomUnit();
    return result.parameter1 + (result.parameter2 - result.parameter1) * r;
}

// One signed amount runs through the steps: positive is damage, negative is repair. The shield
// takes its share before the armour penetration and the source's damage multiplier apply, so those
// two scale only what gets through. The return is the amount asked for, not what takeDamage gives
// back.
template <class Source>
float DamageHealth(const Source& source, Ent* object, const vector3& position, const vector3& direction,
                   const WeaponStatic::WeaponResult& result, float distanceMult)
{
    if (object == nullptr)
        return 0.0f;
    float d = RandomValue(result) * distanceMult;
    // Friendly fire.
    if (d >= 0.0f && ShooterIsAllied(object, source.playerIndex())) {
        Ship* struck = object->getShipPtr();
        Ship* attacker = source.ownerShip();
        if (struck != nullptr && attacker != nullptr) {
            const ShipStatic* attackerType = attacker->getShipStatic();
            const ShipStatic* struckType = struck->getShipStatic();
            const bool allowed = (attackerType != nullptr && attackerType->canAttackAllies) ||
                                 (struckType != nullptr && struckType->alliesCanAttack);
            if (!allowed) {
                // Ships of one strike group get the group's factor on top of the general ratio:
                // 100 with a factor of 0.5 and a ratio of 0.2 leaves 10. The max keeps a negative
                // factor from turning damage into repair.
                const Squadron* a = attacker->getSquadron();
                const Squadron* s = struck->getSquadron();
                if (a != nullptr && s != nullptr && a->m_strikeGroup != nullptr &&
                    a->m_strikeGroup == s->m_strikeGroup)
                    d *= std::max(0.0f, StrikeGroup::calcFFMult(a));
                d *= FriendlyFireRatio();
            }
        } else {
            d *= FriendlyFireRatio();
        }
    }
    // Zeroing d skips both the damage and the repair branch and makes the call return 0; the hit
    // effect may still be drawn.
    if (object->getEntType() == EntType::DustCloud) {
        static_cast<DustCloud*>(object)->charge(d * DamageToChargeFactor() * source.damageMultiplier());
        d = 0.0f;
    }
    const WeaponStatic* weapon = source.weapon();
    if (Ship* ship = object->getShipPtr(); ship != nullptr && d >= 0.0f) {
        d = d * ship->calcManeuverMult() * ship->getDamageAppliedMult();
        // Rounding can push the dot product just past 1 or -1, where acos gives NaN.
        const float cosine = std::max(-1.0f, std::min(1.0f, dot(ship->getCoordSys().GetRow(2), direction)));
        const float angle = std::acos(cosine);
        const ShipStatic* type = ship->getShipStatic();
        // The limits are 45 and 135 degrees. Up to 45 no factor applies; a cosine of -0.8 is an
        // angle of about 2.5, so the rear factor counts.
        if (angle > 0.7853982f && type != nullptr)
            d *= angle > 2.3561945f ? type->rearArmourDamage : type->sideArmourDamage;
        const float penetration = weapon != nullptr ? weapon->m_shieldPenetration : 1.0f;
        const float shield = ship->getShield(Ship::Bullet);
        // A negative penetration skips the shield. Otherwise, with d 50, shield 30 and penetration
        // 2, the shield is hit for 60 and 20 goes on to the health. A penetration of 0 absorbs
        // without wearing the shield.
        if (shield > 0.0f && penetration >= 0.0f) {
            const float absorbed = std::min(d, shield);
            ship->takeDamageToShield(Ship::Bullet, absorbed * penetration);
            d -= absorbed;
        }
    }
    if (d > 0.0f) {
        const int32_t armour = object->getStatic() != nullptr ? object->getStatic()->GetArmourFamilyIndex() : -1;
        d = d * (weapon != nullptr ? weaponPenetrationVs(*weapon, armour) : 1.0f) * source.damageMultiplier();
        if (d > 0.0f) {
            source.takeDamage(object, d);
            if (Ship* shooter = source.ownerShip())
                shooter->shipDidDamage(d);
        }
    } else if (d < 0.0f) {
        d *= UniverseDOTMultiplier;
        if (Ship* shooter = source.ownerShip())
            d *= shooter->getRepairByWeaponRateForTarget(object);
        // Caps the repair at the health that is missing: at 80 of 100, -50 becomes -20 and 20 is
        // restored.
        d = std::max(d, object->getCurrentHealth() - object->getMaxHealth());
        object->increaseHealth(-d, true);
    }
    // Hit effects (drawing): at most about maxEffectSpawned over the fire's life.
    if (weapon != nullptr) {
        // Counted in tenths of a second: a lifetime of 2 with at most 5 effects gives c 20 and n
        // 4, so an effect is drawn when the elapsed tenths divide by 4. When n is 0 the modulo is
        // not reached and each hit draws.
        const int32_t c = static_cast<int32_t>(weapon->m_lifetime * 10.0f);
        const int32_t n = c / static_cast<int32_t>(std::max<uint32_t>(1u, weapon->m_maxEffectSpawned));
        if (n == 0 || (c - static_cast<int32_t>(source.timeLeft() * 10.0f)) % n == 0)
            SimHooks::effects().hit(source.fireStatic(), object, d, position, direction);
    }
    return d;
}

// The force acts along the line from shooter to object; the shot's direction only serves to
// measure their relative speed. The return is the strength before the limit is applied.
template <class Source>
float Push(const Source& source, Ent* object, const vector3& direction, const WeaponStatic::WeaponResult& result,
           bool scalePush)
{
    if (object == nullptr || object->getEntType() == EntType::DustCloud)
        return 0.0f;
    EntWithMesh* mesh = object->getEntMeshPtr();
    Ship* shooter = source.ownerShip();
    if (mesh == nullptr || mesh->getRigidBody() == nullptr || shooter == nullptr)
        return 0.0f;
    const vector3 v = object->getVelocity() - shooter->getVelocity();
    matrix3 frame;
    physCreateCoordSysFromHeading(frame, direction);
    const float along = dot(v, frame.GetRow(2));
    float f = result.parameter1;
    if (scalePush)
        f *= source.damageMultiplier();
    vector3 force = weaponUnitOrForward(object->getPosition() - shooter->getPosition()) * f;
    const auto* type = dynamic_cast<const EntRigidBodyStatic*>(object->getStatic());
    const float mass = type != nullptr && type->mass != 0.0f ? type->mass : 1.0f;
    const float s = along + force.length() / mass;
    const float limit = result.parameter2;
    if (limit >= 0.0f) {
        // With limit 100, s 200 halves the force, s 25 leaves three quarters and s at or below 0
        // leaves it whole. s can be 0 in this branch only when limit is 0 too, hence the guard
        // against 0 / 0.
        if (s >= limit)
            force = force * (s != 0.0f ? limit / s : 0.0f);
        else if (s > 0.0f)
            force = force * ((limit - s) / limit);
    } else {
        // s is negative here, so the division is defined. With limit -50, s -100 halves the force.
        if (s <= limit)
            force = force * (limit / s);
        else if (s < 0.0f)
            force = force * ((s - limit) / -limit);
    }
    mesh->addForce(force);
    return f;
}

// Wears down the EMP shield and disables the ship once none is left. A hit on a subsystem counts
// against the ship that carries it.
template <class Source>
float Disable(const Source& source, Ent* object, const WeaponStatic::WeaponResult& result)
{
    if (object == nullptr)
        return 0.0f;
    Ship* ship = object->getShipPtr();
    if (ship == nullptr && object->getSubSystemPtr() != nullptr)
        ship = object->getSubSystemPtr()->getShip();
    // A ship already disabled is left alone, so further hits cannot stretch the time, and no
    // random number is used up.
    if (ship == nullptr || ship->getDisabledTime() > 0.0f)
        return 0.0f;
    float v = RandomValue(result);
    if (ShooterIsAllied(object, source.playerIndex()))
        v *= FriendlyFireRatio();
    const float maximum = ship->getMaxShield(Ship::EMP);
    if (v > 0.0f && maximum > 0.0f)
        ship->takeDamageToShield(Ship::EMP, v);
    if (ship->getShield(Ship::EMP) <= 0.0f) {
        // The full maximum as negative damage fills the shield again for the next time.
        ship->takeDamageToShield(Ship::EMP, -maximum);
        // The time is this last hit's value alone: hits of 5, 5 and 3 on a shield of 12 disable
        // for 3.
        ship->setDisabledTime(v);
        if (v > 0.0f)
            EngineTrailsOff(ship);
    }
    return 0.0f;
}

// Of the two scaling arguments, distanceMult reaches only DamageHealth and scalePush only Push.
template <class Source>
float Apply(const Source& source, Ent* object, const vector3& position, const vector3& direction,
            const WeaponStatic::WeaponResult& result, bool scalePush, float distanceMult)
{
    switch (result.type) {
    case WeaponStatic::DamageHealth:
        return DamageHealth(source, object, position, direction, result, distanceMult);
    case WeaponStatic::Push:
        return Push(source, object, direction, result, scalePush);
    case WeaponStatic::Disable:
        return Disable(source, object, result);
    case WeaponStatic::SpawnWeaponFire: {
        matrix3 frame;
        physCreateCoordSysFromHeading(frame, direction);
        // The object is not used here, so this also works with none. Create loads the weapon if it
        // is not registered yet; when it returns null, nothing is spawned.
        const WeaponStatic* spawned = result.spawnedWeaponName.empty()
                                          ? nullptr
                                          : WeaponStatic::Create(result.spawnedWeaponName, nullptr, false);
        if (spawned != nullptr)
            wfSpawnWeaponFireWithoutWeapon(spawned, position, direction, frame, source.playerIndex());
        return 0.0f;
    }
    case WeaponStatic::LatchWithTarget:
        return source.latch(object, position, direction);
    default:
        // A result type without a name does nothing.
        return 0.0f;
    }
}

}  // namespace

float ApplyWeaponResult(WeaponFire* fire, Ent* object, const vector3& position, const vector3& direction,
                        const WeaponStatic::WeaponResult& result, bool scalePush)
{
    if (fire == nullptr)
        return 0.0f;
    const float distanceMult = fire->calcDistanceMult(position);
    return Apply(FireSource{fire}, object, position, direction, result, scalePush, distanceMult);
}

float ApplyWeaponResult(Missile* missile, Ent* object, const vector3& position, const vector3& direction,
                        const WeaponStatic::WeaponResult& result, bool scalePush)
{
    if (missile == nullptr)
        return 0.0f;
    return Apply(MissileSource{missile}, object, position, direction, result, scalePush, 1.0f);
}
