// The rules by which one weapon result acts on what it hits in the legacy game: the armour face a
// hit lands on, what a "Bullet" shield soaks up and how much charge it loses, how hard a push may
// be, which hits show their effect, whether a shot decided to miss still meets its target, whether
// a defense field stops a piece of fire, and what a weapon's shield word is worth. Weapon fire and
// missiles apply their results through these so that both agree to the bit.
//
// Random values come from the weapon stream (5) and, for defense fields, the objects' stream (7),
// one draw per call where a draw is named. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/WeaponStatic.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Missile;
class Ship;
class WeaponFire;

// The weapon and objects' deterministic streams.
constexpr int32_t kWeaponResultStream = 5;
constexpr int32_t kDefenseFieldStream = 7;

// A value between the result's two parameters: p1 + (p2 - p1) * r, r drawn from the weapon stream.
float weaponResultRoll(float p1, float p2);

// The armour factor of a hit on a ship by the hit's surface normal against the ship's heading:
// 1 within 45 degrees of the heading (front faces), `side` up to 135 degrees, `rear` beyond. A zero
// normal (a sphere burst) lies at 90 degrees and takes the side factor. The cosine is clamped to
// [-1, 1] first: rounding can push a unit dot product just past 1.
float weaponArmourFactor(const vector3& heading, const vector3& normal, float side, float rear);

// A "Bullet" shield meeting `damage`: the damage left and the charge the shield loses. Shields of
// no charge and weapons that bypass them (penetration below 0) take nothing; a penetration of 0
// ("None") soaks up the damage without losing charge, 2 ("Enhanced") drains it twice as fast.
struct WeaponShieldAbsorption {
    float damage;
    float shieldLoss;
};
WeaponShieldAbsorption weaponShieldAbsorb(float damage, float shield, float penetration);

// The factor on a push's force: `along` is the target's speed relative to the shooter along the
// hit normal, `added` the speed the unscaled push would add (|force| / mass), `limit` the result's
// speed limit (negative: a pull). A push that would reach exactly no speed is dropped (factor 0)
// instead of dividing by it.
float weaponPushScale(float along, float added, float limit);

// Whether a hit shows its effect: with L = int(lifetime * 10) and k = L / maxEffectSpawned, every
// hit when k is 0, otherwise the hits whose elapsed tenths (L - int(remaining * 10)) are a
// multiple of k. A count of 0 counts as 1.
bool weaponHitEffectPlays(float lifetime, uint32_t maxEffectSpawned, float remaining);

// A shot decided to miss meets `target` anyway? Never a non-ship; always a ship under 5 % of its
// top speed (no draw), and a faster one when speed / top speed < 0.05 + 0.25 r, r drawn from the
// weapon stream. A ship that cannot move (top speed 0 or less) is always met.
bool weaponMissedShotHits(bool targetIsShip, float speed, float topSpeed);

// Whether a defense field stops a hostile piece of fire whose weapon gets through fields with
// `penetrationChance` percent: one draw of the objects' stream, times 100, above the chance.
bool defenseFieldStops(float penetrationChance);

// The shield penetration of a weapon's shield word: "None", "Normal", "Enhanced" and "Bypass" from
// the table "WeoponStatic" of data:scripts\ArmourAndShields.lua (0, 1, 2 and -1 where the file or
// the table leaves them out), read once on first use; any other word counts as "Normal", an
// empty word as 1. A file that does not run is reported naming it and the defaults stand.
float weaponShieldPenetration(const std::string& word);
// Forgets the values read, so that the next query reads the file again.
void weaponShieldPenetrationReset();

// DamageHealth's steps on a ship: the armour factor of the face the normal shows, then the
// "Bullet" shield (`penetration` as above), whose loss goes through takeDamageToShield. The damage
// left.
float weaponDamageShip(Ship& ship, float damage, const vector3& normal, float penetration);
// Disable's steps on a ship for `seconds` (already scaled for friendly fire): nothing while it is
// disabled; a positive time first wears its "EMP" shield when it has one; once that shield is
// down it is refilled and the ship disabled for `seconds`. True when the ship was disabled (the
// caller puts out its engine trails for a positive time).
bool weaponDisableShip(Ship& ship, float seconds);

// Applies one result of the source's weapon to `target` (may be null) hit at `point` with the
// surface `normal` (a missile's heading for a proximity detonation, zero for a sphere burst):
// - DamageHealth: a roll between the parameters, friendly fire (the source's player or an ally)
//   times the FriendlyFireRatio, a dust cloud charged instead of damaged, a ship's armour face and
//   "Bullet" shield, then the armour family's penetration and the source's damage multiplier;
//   the hit effect as weaponHitEffectPlays allows.
// - Push: a force from the shooting ship towards the target of parameter 1 (times the damage
//   multiplier when `scaleByDamageMultiplier`), scaled so that the target's speed along the
//   normal keeps to parameter 2.
// - Disable: a roll between the parameters (friendly fire scaled) through weaponDisableShip.
// - SpawnWeaponFire: the named weapon fires from the point along the normal.
// - LatchWithTarget: a missile sits its radius off the surface, facing into it, latched on; weapon
//   fire does nothing.
// The damage dealt for DamageHealth, the push's strength for Push, 0 otherwise; callers add the
// values of a list up for the hit's total.
float ApplyWeaponResult(WeaponFire& fire, Ent* target, const vector3& point, const vector3& normal,
                        const WeaponStatic::WeaponResult& result, bool scaleByDamageMultiplier);
float ApplyWeaponResult(Missile& missile, Ent* target, const vector3& point, const vector3& normal,
                        const WeaponStatic::WeaponResult& result, bool scaleByDamageMultiplier);
