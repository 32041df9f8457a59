// The legacy weapon types: one record per weapon name, kept from first use to the program's end
// (the static data's close clears them), so that a weapon type read in one game serves the next.
//
// A record holds its name and the values a weapon definition sets: the mount kind, the fire it
// makes, its cadence (fire time, bursts, the offset of a following barrel), its targeting choices,
// the turret's steps (kept per tick), its cone and limits, the accuracy per attack family, what it
// gets through (defense fields, shields, each armour family) and the results its fire applies on a
// hit and on a miss. The weapon definition functions fill it; tests may set the values in code.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/UniverseRate.h"
#include "Source/SoundManager/PatchID.h"

class EntWithMesh;
class Weapon;
struct WeaponClassSpecificInfo;

// The activation bits of a weapon: which attacks use it.
enum WeaponActivate : int32_t {
    WA_Normal = 1,
    WA_SpecialAttack = 2,
    WA_Both = 3,
    WA_Dropped = 4,
};

// What a weapon fires.
enum WeaponFireType : int32_t {
    WFT_Bullet = 0,
    WFT_InstantHit = 1,
    WFT_Missile = 2,
    WFT_SphereBurst = 3,
    WFT_Mine = 4,
};

class WeaponStatic {
public:
    // What one result does to the object it is applied to, and whom the definition names (every
    // result is applied to the object passed in, whatever it names).
    enum ResultType : int32_t { DamageHealth = 0, Push = 2, Disable = 4, SpawnWeaponFire = 5, LatchWithTarget = 6 };
    enum Affectee : int32_t { Target = 0, Owner = 1 };
    // The mount kinds.
    enum WeaponType : int32_t { Fixed = 0, Gimble = 1, AnimatedTurret = 2 };

    // One result of a hit or a miss, in the definition's order.
    struct WeaponResult {
        int32_t type = DamageHealth;
        int32_t affectee = Target;
        float parameter1 = 0.0f;
        float parameter2 = 0.0f;
        // The weapon a SpawnWeaponFire result fires (may be empty).
        std::string spawnedWeaponName;
    };

    explicit WeaponStatic(const std::string& name) : m_name(name) {}
    WeaponStatic(const WeaponStatic&) = delete;
    WeaponStatic& operator=(const WeaponStatic&) = delete;

    // The registered record of the name, else a new one filled by the name's ".wepn" definition
    // and registered; with `reload`, `existing` filled again by its definition. Null when the
    // definition is missing or does not run (reported naming the file; the type is left out).
    static WeaponStatic* Create(const std::string& name, WeaponStatic* existing = nullptr, bool reload = false);
    // The registered record of the name, or a new one registered under it without reading any
    // definition (types made in code: tools and tests set the values themselves).
    static WeaponStatic* Register(const std::string& name);
    // The live weapon of mount `index` of `owner` (a ship or a subsystem), of the mount kind's
    // class, bound to this type and `mount`. The caller owns it.
    Weapon* CreateAndBindWeapon(EntWithMesh* owner, int32_t index, WeaponClassSpecificInfo* mount);
    // Shots a second: one per fire time, or, firing in bursts, the whole shots of a burst over the
    // burst and its wait; 1 without a fire time.
    float getShotsPerSecond() const;
    // The damage a second its hits deal their target, for weapons of a normal or special attack
    // (0 for dropped ones): each DamageHealth row on the target at the mean of its two values, each
    // SpawnWeaponFire row on the target at the rating of the weapon it fires, times the shots a
    // second. A spawned weapon already being rated up the chain (a definition firing itself) adds
    // nothing; one that cannot be made adds nothing.
    float getPerSecondDamageRating() const;
    // The registered record of the name, or null.
    static WeaponStatic* Find(const std::string& name);
    // Deletes every weapon record.
    static void Clear();

    // The turret's turning rates, given per second; kept as the angle of one simulation step.
    void setTurretRates(float azimuthPerSecond, float declinationPerSecond)
    {
        m_azimuthPerStep = azimuthPerSecond * UniverseRate::kStepSeconds;
        m_declinationPerStep = declinationPerSecond * UniverseRate::kStepSeconds;
    }
    // The mount kind a definition's word names: "Fixed" 0, "Gimble" 1, "AnimatedTurret" 2, any
    // other word 0.
    static int32_t TypeFromName(const std::string& word);
    // The fire type a definition's word names ("Bullet", "InstantHit", "Missile", "SphereBurst",
    // "Mine"; any other word Bullet) and the result type ("DamageHealth", "Push", "Disable",
    // "SpawnWeaponFire", "LatchWithTarget"; any other word DamageHealth).
    static int32_t FireTypeFromName(const std::string& word);
    static int32_t ResultTypeFromName(const std::string& word);

    // The factor on damage against an armour family: the definition's table, 1 beyond it.
    float calculatePentrationVs(int32_t armourFamily) const;

    // The accuracy against an attack family (the definition's default beyond the table; 1 without
    // one) and whether a missed shot still does damage.
    float accuracyFor(int32_t family) const;
    bool missDoesDamage(int32_t family) const;

    // The time stamp of the ".wepn" file the record was last read from.
    uint32_t fileTimeStamp = 0;

    const std::string& getName() const { return m_name; }

    static constexpr int32_t kFixed = Fixed;
    static constexpr int32_t kGimble = Gimble;
    static constexpr int32_t kAnimatedTurret = AnimatedTurret;
    int32_t m_weaponType = kFixed;
    // A turret's turning sound (addAnimTurretSound); none for the other kinds.
    PatchID m_animTurretSound;
    int32_t weaponFireType = WFT_Bullet;
    std::string weaponFireName;
    // Per attack family (setAccuracy): the chance to hit and whether a miss still does damage; the
    // default stands for every family beyond the table.
    std::vector<float> accuracy;
    std::vector<bool> accuracyIsDamage;
    float defaultAccuracy = 1.0f;
    // setMiscValues.
    float recoilDistance = 0.0f;
    float offsetFireTime = 0.0f;
    // The definition's activation mask (WeaponActivate) and ranges.
    int32_t activation = WA_Normal;
    float maxRange = 0.0f;
    float minRange = 0.0f;

    float weaponFireSpeed = 0.0f;
    float weaponFireRange = 0.0f;
    float weaponFireRadius = 0.0f;
    float weaponFireLifetime = 0.0f;
    float weaponFireMisc1 = 0.0f;
    int32_t weaponFireAxis = 0;
    int32_t maxEffectSpawned = 1;
    bool useVelocityPred = false;
    bool doLineOfFireCheck = false;
    float fireTime = 0.0f;
    float burstFireTime = 0.0f;
    float burstWaitTime = 0.0f;
    bool shootAtSecondaries = false;
    bool shootAtSurroundings = false;
    bool trackOutOfArc = true;
    // Angles of one simulation step (setTurretRates).
    float m_azimuthPerStep = 0.0f;
    float m_declinationPerStep = 0.0f;
    float speedMultiplierWhenPointingAtTarget = 1.0f;
    // The cosine of the largest angle off the gun's rest direction (-1: every direction, until a
    // definition narrows it).
    float cosMaxAngleFromNorm = -1.0f;
    float m_minAzimuth = 0.0f;
    float m_maxAzimuth = 0.0f;
    float m_minDeclination = 0.0f;
    float m_maxDeclination = 0.0f;
    bool useCodeRed = false;
    float blowThroughHealth = 0.0f;

    // The chance in percent that the fire gets through a hostile defense field (setPenetration's
    // first number), the factor per armour family, and the factor on what a "Bullet" shield soaks
    // up (the shield word's value; 1 without a word, below 0 passing shields).
    float penetration = 0.0f;
    std::vector<float> armourPenetration;
    float shieldPenetration = 1.0f;
    // Applied on a hit (weapon fire, a missile's impact) and on a miss (a missile's proximity
    // detonation).
    std::vector<WeaponResult> hitResults;
    std::vector<WeaponResult> missResults;
    // A damage result with a negative parameter was given.
    bool heals = false;

private:
    // Empties the tables a definition appends to, before it runs again.
    void clearDefinedLists();

    std::string m_name;
};
