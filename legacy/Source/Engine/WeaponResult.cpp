/*
 * Turns one weapon result into its effect on what was struck: damage, a push, a disabling, a newly
 * spawned fire or a latched missile. The two public entry points wrap a weapon fire or a missile
 * in a small source struct, and one set of templates then serves both. The arithmetic sits in free
 * functions that take plain numbers, while the ship functions change shields and the disabled
 * time. Rolls come from shared random streams, so the number and order of draws is part of the
 * behaviour. The shield words are read from script on first need and kept until they are reset.
 */
#include "Source/Engine/WeaponResult.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char kArmourAndShieldsFile[] = "data:scripts\\ArmourAndShields.lua";

float Draw(int32_t stream)
{
    // Without streams (a tool with no game) every draw is 0, so the rules stay defined.
    return randomStreams != nullptr ? randomUnit(randomStreams->stream(stream).hashRandom()) : 0.0f;
}

// The order of the values matches both the key list in the reader and the fixed indexes used by
// the lookup, so a new word has to be placed in all three.
struct ShieldWords {
    bool read = false;
    // None, Normal, Enhanced, Bypass.
    float values[4] = {0.0f, 1.0f, 2.0f, -1.0f};
};

ShieldWords& Words()
{
    static ShieldWords words;
    return words;
}

// Starts again from the built-in values and marks them read before the file is opened, so a
// missing file gives one warning and is not tried again until the reset.
void ReadShieldWords(ShieldWords& words)
{
    words = ShieldWords{};
    words.read = true;
    LuaConfig config("ArmourAndShields");
    if (!config.LoadFile(kArmourAndShieldsFile)) {
        dbWarningfAux(0, "%s: could not be read; the shield words keep 0, 1, 2 and -1", kArmourAndShieldsFile);
        return;
    }
    // The table's name is spelt as the game's data has always spelt it.
    if (config.GetType("WeoponStatic") != LuaConfig::LT_Table)
        return;
    config.PushTable("WeoponStatic");
    static const char* const kNames[4] = {"None", "Normal", "Enhanced", "Bypass"};
    for (int32_t i = 0; i < 4; ++i)
        config.GetFloat(kNames[i], words.values[i], words.values[i]);
    config.PopTable();
}

}  // namespace

// One draw is taken even when both ends are equal. From 10 to 20 a draw of 0.25 gives 12.5; with
// no streams the result is p1.
float weaponResultRoll(float p1, float p2) { return p1 + (p2 - p1) * Draw(kWeaponResultStream); }

float weaponArmourFactor(const vector3& heading, const vector3& normal, float side, float rear)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos has no
    // answer, hence the clamp.
    const float cosine = std::max(-1.0f, std::min(1.0f, dot(heading, normal)));
    const float angle = std::acos(cosine);
    // Up to 45 degrees between heading and surface normal counts as the front and takes full
    // damage. Beyond 135 degrees is the rear, and the rest, 135 itself included, is the side.
    if (angle <= 0.7853982f)
        return 1.0f;
    return angle > 2.3561945f ? rear : side;
}

WeaponShieldAbsorption weaponShieldAbsorb(float damage, float shield, float penetration)
{
    if (shield <= 0.0f || penetration < 0.0f)
        return {damage, 0.0f};
    // The shield takes in damage up to its strength, but its own loss is scaled by the
    // penetration. Damage 30 on shield 20 with penetration 2 lets 10 through and costs the shield
    // 40. A negative penetration skips the shield altogether.
    const float absorbed = std::min(shield, damage);
    return {damage - absorbed, absorbed * penetration};
}

// Gives the share of a push to apply, from the speed along the push frame plus the speed the push
// would add. The sign of the limit picks the direction in which speed is held back.
float weaponPushScale(float along, float added, float limit)
{
    const float a = along + added;
    if (limit < 0.0f) {
        if (limit >= a)
            return limit / a;
        if (a < 0.0f)
            return (a - limit) / -limit;
        return 1.0f;
    }
    // With limit 10, a sum of 20 gives 0.5 and a sum of 4 gives 0.6, while a negative sum gets the
    // whole push. The zero test covers a limit and a sum that are both 0. The negative branch
    // above mirrors this.
    if (a >= limit)
        return a != 0.0f ? limit / a : 0.0f;
    if (a > 0.0f)
        return (limit - a) / limit;
    return 1.0f;
}

bool weaponHitEffectPlays(float lifetime, uint32_t maxEffectSpawned, float remaining)
{
    const int32_t total = static_cast<int32_t>(lifetime * 10.0f);
    // Works in whole tenths of a second to spread the effects over the life. A life of 2 seconds
    // with 5 effects gives a step of 4: with 1.25 seconds left 8 tenths have passed and it plays,
    // with 1.5 left 5 have passed and it does not. A step of 0 lets it play at any time and must
    // be caught before the modulo.
    const int32_t every = total / static_cast<int32_t>(std::max<uint32_t>(1u, maxEffectSpawned));
    return every == 0 || (total - static_cast<int32_t>(remaining * 10.0f)) % every == 0;
}

bool weaponMissedShotHits(bool targetIsShip, float speed, float topSpeed)
{
    if (!targetIsShip)
        return false;
    if (topSpeed <= 0.0f)
        return true;
    const float ratio = speed / topSpeed;
    if (ratio < 0.05f)
        return true;
    // A draw is taken only from here on, so slow or immobile ships leave the stream untouched. A
    // ship at 0.175 of its top speed is hit when the draw is above 0.5.
    return ratio < 0.05f + 0.25f * Draw(kWeaponResultStream);
}

// The chance is a percentage: at 30 the field stops the shot when the draw is above 0.3. It has a
// stream of its own, so field checks do not shift the damage rolls.
bool defenseFieldStops(float penetrationChance) { return penetrationChance < 100.0f * Draw(kDefenseFieldStream); }

float weaponShieldPenetration(const std::string& word)
{
    // No word means 1 without touching the script file. A word that matches none of the names
    // below, compared with case, falls through to the Normal value.
    if (word.empty())
        return 1.0f;
    ShieldWords& words = Words();
    if (!words.read)
        ReadShieldWords(words);
    if (word == "None")
        return words.values[0];
    if (word == "Enhanced")
        return words.values[2];
    if (word == "Bypass")
        return words.values[3];
    return words.values[1];
}

void weaponShieldPenetrationReset() { Words() = ShieldWords{}; }

// Armour scales the damage first, and the shield then soaks the scaled amount. The shield is
// changed here, but health is not: the return value is what the caller still has to apply.
float weaponDamageShip(Ship& ship, float damage, const vector3& normal, float penetration)
{
    const ShipStatic* type = ship.getShipStatic();
    if (type != nullptr)
        damage *= weaponArmourFactor(ship.getCoordSys().GetRow(2), normal, type->sideArmourDamage, type->rearArmourDamage);
    const float shield = ship.getShield(Ship::Bullet);
    if (shield <= 0.0f || penetration < 0.0f)
        return damage;
    const WeaponShieldAbsorption soaked = weaponShieldAbsorb(damage, shield, penetration);
    ship.takeDamageToShield(Ship::Bullet, soaked.shieldLoss);
    return soaked.damage;
}

bool weaponDisableShip(Ship& ship, float seconds)
{
    if (ship.getDisabledTime() > 0.0f)
        return false;
    const ShipStatic* type = ship.getShipStatic();
    const float shieldMax = type != nullptr ? type->shieldMax[Ship::EMP] : 0.0f;
    // The seconds are spent as damage on the EMP shield, and the ship is disabled only if nothing
    // of that shield is left. A ship without such a shield skips this step.
    if (seconds > 0.0f && shieldMax > 0.0f)
        ship.takeDamageToShield(Ship::EMP, seconds);
    if (ship.getShield(Ship::EMP) > 0.0f)
        return false;
    // A negative loss of the full amount charges the EMP shield again for the next attempt. True
    // is returned even for 0 seconds, which is why the caller also tests the time.
    ship.takeDamageToShield(Ship::EMP, -ship.getMaxShield(Ship::EMP));
    ship.setDisabledTime(seconds);
    return true;
}

namespace {

float FriendlyFireRatio()
{
    const ITweak* tweak = ITweak::i();
    // Without tweaks the ratio is 0, so friendly targets take no damage and no disabling time.
    return tweak != nullptr ? tweak->WeaponFire.FriendlyFireRatio : 0.0f;
}

vector3 UnitOr(const vector3& v, const vector3& fallback)
{
    // A zero vector has no direction to normalize; the fallback is returned as it is, so it must
    // already be what the caller wants.
    if (v.lengthSquared() == 0.0f)
        return fallback;
    vector3 out = v;
    return out.normalize();
}

// The ship itself, or the ship of a subsystem; null for anything else.
Ship* ShipOf(Ent* ent)
{
    if (ent == nullptr)
        return nullptr;
    if (ent->getEntType() == EntType::Ship)
        return static_cast<Ship*>(ent);
    if (SubSystem* sub = ent->getSubSystemPtr())
        return sub->getShip();
    return nullptr;
}

// What a result asks of its source, for weapon fire and for missiles alike.
struct FireSource {
    // Borrowed, not owned: a source is built for a single call and must not outlive it.
    WeaponFire& fire;
    int32_t playerIndex() const { return fire.m_playerIndex; }
    const WeaponStatic* weapon() const { return fire.getWeaponStatic(); }
    Ship* ownerShip() const { return fire.getOwnerShip(); }
    float damageMultiplier() const { return fire.getDamageMultiplier(); }
    float remainingLife() const { return fire.getExpireTime(); }
    const WeaponFireStatic* effects() const { return fire.getFireStatic(); }
    // Weapon fire does not latch.
    float latch(Ent*, const vector3&, const vector3&) const { return 0.0f; }
};

// Offers the same member names as the weapon fire's source, because the templates below call them
// by name without a common base.
struct MissileSource {
    Missile& missile;
    int32_t playerIndex() const { return missile.getPlayerIndex(); }
    const WeaponStatic* weapon() const { return missile.getWeaponStatic(); }
    // The launcher may be a ship or a subsystem mounted on one; either way the ship is found.
    Ship* ownerShip() const { return ShipOf(missile.getLauncher().getEntPtr()); }
    float damageMultiplier() const { return missile.getDamageMultiplier(); }
    float remainingLife() const { return missile.getExpireTime(); }
    const WeaponFireStatic* effects() const { return missile.getFireStatic(); }

    // The missile sits its radius off the surface, faces into it and rides on the target.
    float latch(Ent* target, const vector3& point, const vector3& normal) const
    {
        // The first latch wins: a missile already holding something is not moved again.
        if (target == nullptr || target->getEntMeshPtr() == nullptr || missile.getWhatWeAreLatchedTo() != nullptr)
            return 0.0f;
        const vector3 forward(0.0f, 0.0f, 1.0f);
        // With radius 2 and normal (0, 1, 0), a hit at height 10 puts the centre at height 12,
        // heading (0, -1, 0). A zero normal leaves it on the point itself.
        const vector3 position = point + UnitOr(normal, vector3::zero) * missile.GetAOESphere().Radius;
        const vector3 heading = UnitOr(-normal, forward);
        // Crossing with the missile's present side row keeps its roll close to what it was. The
        // side is then rebuilt from up and heading to make the rows perpendicular.
        const vector3 up = UnitOr(cross(heading, missile.getCoordSys().GetRow(0)), forward);
        const vector3 right = UnitOr(cross(up, heading), forward);
        matrix3 rows;
        rows.PutVector3InRow(0, right);
        rows.PutVector3InRow(1, up);
        rows.PutVector3InRow(2, heading);
        missile.setTransform(position, rows);
        if (MadState* state = missile.getMadState())
            state->setState(MADSTATE_Docked);
        // The target's list of what is latched to it comes with its latch manager; the missile
        // itself keeps its target and stops flying. (Whether it is latched is asked of what it
        // holds: the missile's own answer already counts the hit being applied.)
        missile.setLatched(target->getEntID());
        return 0.0f;
    }
};

// A dust cloud struck is charged by damageToChargeFactor x the damage instead of damaged.
void ChargeDustCloud(Ent* cloud, float damage)
{
    if (cloud == nullptr || cloud->getEntType() != EntType::DustCloud)
        return;
    static_cast<DustCloud*>(cloud)->charge(damage * DustCloud::tuning().damageToChargeFactor);
}

// A disabled ship's engine trails go out (their state 2). The trails are the view's: the word goes
// up through the visuals' hooks.
void EngineTrailsOut(Ship& ship) { SimHooks::visuals().engineTrailsOff(&ship); }

// Whether the object belongs to the shooting player or one of its allies.
bool FriendlyTo(Ent* target, int32_t shooter)
{
    // An object without a mesh or an owner is nobody's friend. The target must not be null here;
    // both callers check that first.
    const EntWithMesh* mesh = target->getEntMeshPtr();
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    if (owner == nullptr)
        return false;
    return owner->getPlayerIndex() == shooter || Alliance::isAllied(owner->getPlayerIndex(), shooter);
}

template <class Source>
float DamageHealth(const Source& source, Ent* target, const vector3& point, const vector3& normal,
                   const WeaponStatic::WeaponResult& result)
{
    if (target == nullptr)
        return 0.0f;
    // The roll comes before the friendly test, so the stream advances equally for friend and foe.
    float damage = weaponResultRoll(result.parameter1, result.parameter2);
    if (FriendlyTo(target, source.playerIndex()))
        damage *= FriendlyFireRatio();
    const WeaponStatic* weapon = source.weapon();
    if (target->getEntType() == EntType::DustCloud) {
        ChargeDustCloud(target, damage * source.damageMultiplier());
        // Clearing the damage keeps a cloud out of the health step below, though its hit effect
        // can still play, and the result returned is 0.
        damage = 0.0f;
    } else if (target->getEntType() == EntType::Ship) {
        damage = weaponDamageShip(*static_cast<Ship*>(target), damage, normal,
                                  weapon != nullptr ? weapon->shieldPenetration : 1.0f);
    }
    // Penetration and the source's multiplier scale only what armour and shield let through. A
    // roll of 30 that leaves 10 after the shield, at multiplier 0.5 and neutral penetration, takes
    // 5 health and credits the shooter with 5.
    if (damage > 0.0f) {
        const EntStatic* type = target->getStatic();
        if (weapon != nullptr)
            damage *= weapon->calculatePentrationVs(type != nullptr ? type->GetArmourFamilyIndex() : -1);
        damage *= source.damageMultiplier();
        target->takeDamage(damage, nullptr, 0, Ent::RD_Damage);
        if (Ship* shooter = source.ownerShip())
            shooter->shipDidDamage(damage);
    }
    // The hit's effect is the fire type's (the missile data's for a missile).
    if (weapon != nullptr &&
        weaponHitEffectPlays(weapon->weaponFireLifetime, static_cast<uint32_t>(std::max(1, weapon->maxEffectSpawned)),
                             source.remainingLife()))
        SimHooks::effects().hit(source.effects(), target, damage, point, normal);
    return damage;
}

template <class Source>
float Push(const Source& source, Ent* target, const vector3& normal, const WeaponStatic::WeaponResult& result,
           bool scaleByDamageMultiplier)
{
    if (target == nullptr || target->getEntType() == EntType::DustCloud)
        return 0.0f;
    EntWithMesh* mesh = target->getEntMeshPtr();
    Ship* shooter = source.ownerShip();
    if (mesh == nullptr || mesh->getRigidBody() == nullptr || shooter == nullptr)
        return 0.0f;
    mesh->invalidateOrientationCache();
    // For a push the two parameters are the strength and the speed limit, not the ends of a roll,
    // so no draw is made.
    float strength = result.parameter1;
    if (scaleByDamageMultiplier)
        strength *= source.damageMultiplier();
    const float limit = result.parameter2;
    const vector3 relative = target->getVelocity() - shooter->getVelocity();
    matrix3 frame;
    physCreateCoordSysFromHeading(frame, normal);
    // The speed is taken along the frame's third column, as the game has always taken it.
    const float along = relative.x * frame(0, 2) + relative.y * frame(1, 2) + relative.z * frame(2, 2);
    // The force points from the shooter to the target; the normal only sets the frame in which
    // speed is measured. Two objects at the same position use the z axis.
    const vector3 force =
        UnitOr(target->getPosition() - shooter->getPosition(), vector3(0.0f, 0.0f, 1.0f)) * strength;
    const auto* body = dynamic_cast<const EntRigidBodyStatic*>(target->getStatic());
    const float mass = body != nullptr && body->mass != 0.0f ? body->mass : 1.0f;
    // Strength 100 on mass 20 adds 5; with 3 already along the frame and limit 10 the sum is 8,
    // the scale 0.2 and the applied force 20. The strength returned is the unscaled 100.
    mesh->addForce(force * weaponPushScale(along, force.length() / mass, limit));
    return strength;
}

template <class Source>
float Disable(const Source& source, Ent* target, const WeaponStatic::WeaponResult& result)
{
    if (target == nullptr || target->getEntType() != EntType::Ship)
        return 0.0f;
    Ship& ship = *static_cast<Ship*>(target);
    // Tested before the roll, so a ship that is already disabled uses up no draw.
    if (ship.getDisabledTime() > 0.0f)
        return 0.0f;
    float seconds = weaponResultRoll(result.parameter1, result.parameter2);
    if (FriendlyTo(target, source.playerIndex()))
        seconds *= FriendlyFireRatio();
    if (weaponDisableShip(ship, seconds) && seconds > 0.0f)
        EngineTrailsOut(ship);
    return 0.0f;
}

// Picks the handler by result type. Damage returns the final damage and a push its strength; the
// other results return 0.
template <class Source>
float Apply(const Source& source, Ent* target, const vector3& point, const vector3& normal,
            const WeaponStatic::WeaponResult& result, bool scaleByDamageMultiplier)
{
    switch (result.type) {
    case WeaponStatic::DamageHealth:
        return DamageHealth(source, target, point, normal, result);
    case WeaponStatic::Push:
        return Push(source, target, normal, result, scaleByDamageMultiplier);
    case WeaponStatic::Disable:
        return Disable(source, target, result);
    case WeaponStatic::SpawnWeaponFire: {
        const WeaponStatic* spawned =
            result.spawnedWeaponName.empty() ? nullptr : WeaponStatic::Create(result.spawnedWeaponName);
        if (spawned != nullptr) {
            matrix3 frame;
            physCreateCoordSysFromHeading(frame, normal);
            // The new fire has no weapon behind it and carries over only the player index. This
            // case needs no target, so it also works when nothing was struck.
            wfSpawnWeaponFireWithoutWeapon(spawned, point, normal, frame, source.playerIndex());
        }
        return 0.0f;
    }
    case WeaponStatic::LatchWithTarget:
        return source.latch(target, point, normal);
    default:
        return 0.0f;
    }
}

}  // namespace

float ApplyWeaponResult(WeaponFire& fire, Ent* target, const vector3& point, const vector3& normal,
                        const WeaponStatic::WeaponResult& result, bool scaleByDamageMultiplier)
{
    return Apply(FireSource{fire}, target, point, normal, result, scaleByDamageMultiplier);
}

float ApplyWeaponResult(Missile& missile, Ent* target, const vector3& point, const vector3& normal,
                        const WeaponStatic::WeaponResult& result, bool scaleByDamageMultiplier)
{
    return Apply(MissileSource{missile}, target, point, normal, result, scaleByDamageMultiplier);
}
