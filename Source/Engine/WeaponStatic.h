// The weapon type records, one per .wepn definition, registered by name. The definition functions
// (StartWeaponConfig and the rest) fill a record; weapons mounted on ships and subsystems read it.
// Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/Shared/Cross/seInterface2/PatchID.h"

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

class WeaponStatic {
public:
    enum WeaponType : int32_t { Fixed = 0, Gimble = 1, AnimatedTurret = 2 };
    enum FireType : int32_t { Bullet = 0, InstantHit = 1, Missile = 2, SphereBurst = 3, Mine = 4 };
    enum ResultType : int32_t { DamageHealth = 0, Push = 2, Disable = 4, SpawnWeaponFire = 5, LatchWithTarget = 6 };
    enum Affectee : int32_t { Target = 0, Owner = 1 };
    static constexpr int32_t kMaxSpeedPairs = 8;

    // One effect of a hit or a miss; a non-empty spawned weapon is loaded with the weapon.
    struct WeaponResult {
        int32_t type = DamageHealth;
        int32_t affectee = Target;
        float parameter1 = 0.0f;
        float parameter2 = 0.0f;
        std::string spawnedWeaponName;
    };

    explicit WeaponStatic(const std::string& name);

    // Without `reload`: the registered record of the name, or a new one loaded and registered. With
    // `reload`: `existing` loaded again. Null (reported) when the definition fails or its weapon
    // results form a cycle.
    static WeaponStatic* Create(const std::string& name, WeaponStatic* existing, bool reload);
    // Reloads every registered weapon whose .wepn file's time stamp differs from its record's.
    static void staticLoadChangedStatics();
    // Deletes every weapon record.
    static void Clear();
    // The registered record of the name, or null.
    static WeaponStatic* Find(const std::string& name);

    // The live weapon of mount `index` of `owner` (a ship or a subsystem): a WeaponFixed,
    // WeaponGimble or WeaponAnimatedTurret by the mount kind, bound to this type and the mount (the
    // owner type's mount at that index; none for another owner). The caller owns it.
    Weapon* CreateAndBindWeapon(EntWithMesh* owner, int32_t index);
    // The same with the mount given.
    Weapon* CreateAndBindWeapon(EntWithMesh* owner, int32_t index, WeaponClassSpecificInfo* mount);
    // The accuracy against an attack family (1 for a family the table does not hold).
    float getFamilyAccuracy(int32_t family) const
    {
        return family >= 0 && static_cast<size_t>(family) < m_familyAccuracy.size() ? m_familyAccuracy[family] : 1.0f;
    }
    // The penetration against an armour family (1 for a family the table does not hold).
    float calculatePentrationVs(int32_t family) const
    {
        return family >= 0 && static_cast<size_t>(family) < m_armourPenetration.size() ? m_armourPenetration[family]
                                                                                      : 1.0f;
    }
    // Shots per second: bursts of floor(burst / fire time) shots per burst plus wait, else one per
    // fire time; 1 for a fire time of at most 0.00001.
    float getShotsPerSecond() const;
    // The rating ships compare weapons by: the mean damage of the hit results on the target per
    // second (a spawned weapon's own rating per shot); 0 for a weapon that is only dropped.
    float getPerSecondDamageRating() const;

    // The shield penetration of a named default: "None", "Normal", "Enhanced", "Bypass" (any
    // other name reads as "Normal").
    void initialiseShieldPenetration(const char* name);
    // The defaults by name, from the table WeoponStatic of data:scripts\ArmourAndShields.lua (read
    // once; 0, 1, 2 and -1 when the file or a key is missing). Reset forgets them.
    static void loadShieldPenetrationDefaults();
    static void resetShieldPenetrationDefaults();
    // The speed-versus-accuracy factor at a target speed: 1 without pairs; the first factor at or
    // below the first speed; the last above the last; linear between.
    float calcSpeedvsAccuracy(float speed) const;
    float getMagneticFieldPenetration(const std::string& field) const;
    // A result applies a negative value to its target.
    bool isHealing() const { return m_heals; }
    // The range at a stance (0, 1, 2); the plain range for any other.
    float getRange(uint32_t stance) const { return stance < 3 ? m_stanceRanges[stance] : m_range; }
    // Puts every value back to what a record has before its definition runs.
    void resetDefaults();

    uint32_t fileTimeStamp = 0;
    std::string name;

    int32_t m_weaponType = Fixed;
    int32_t m_fireType = Bullet;
    std::string m_weaponFireName;
    float m_fireSpeed = 0.0f;
    float m_range = 0.0f;
    float m_rangeBoost = 0.0f;
    float m_radius = 0.0f;
    float m_lifetime = 0.0f;
    float m_misc1 = 0.0f;
    float m_stanceRanges[3] = {1.0f, 1.0f, 1.0f};
    uint32_t m_fireAxis = 0;
    uint32_t m_maxEffectSpawned = 1;
    int32_t m_activation = WA_Both;
    float m_penetration = 0.0f;
    float m_defaultMagneticFieldPenetration = 0.0f;
    std::map<std::string, float> m_magneticFieldPenetration;
    float m_shieldPenetration = 1.0f;
    std::vector<float> m_armourPenetration;
    bool m_useVelocityPred = false;
    bool m_lineOfFireCheck = false;
    bool m_shootAtSecondaries = false;
    bool m_shootAtSurroundings = false;
    bool m_trackOutOfArc = true;
    bool m_useCodeRed = false;
    float m_damageFalloffStart = 0.0f;
    float m_damageFalloffEnd = 1.0f;
    float m_accuracyFalloffStart = 0.0f;
    float m_accuracyFalloffEnd = 1.0f;
    float m_missProperties[6] = {0.02f, 0.04f, 0.25f, 0.75f, 0.75f, 0.75f};
    float m_lifetimeMult = 1.25f;
    bool m_ballistic = true;
    float m_ballisticValues[2] = {};
    float m_damageMultFactor = 1.0f;
    float m_fireMultFactor = 1.0f;
    bool m_missileKiller = false;
    bool m_speedvsAccuracy = false;
    float m_speedvsAccuracySpeeds[kMaxSpeedPairs] = {};
    float m_speedvsAccuracyValues[kMaxSpeedPairs] = {};
    int32_t m_speedvsAccuracyCount = 0;
    float m_fireTime = 0.0f;
    float m_burstFireTime = 0.0f;
    float m_burstWaitTime = 0.0f;
    int32_t m_groupingCount = -1;
    float m_groupingValue = 0.0f;
    std::vector<float> m_familyAccuracy;
    std::vector<uint8_t> m_familyDamage;
    float m_cosMaxAngleFromNormal = 0.0f;
    float m_minAzimuth = 0.0f;
    float m_maxAzimuth = 0.0f;
    float m_minDeclination = 0.0f;
    float m_maxDeclination = 0.0f;
    float m_azimuthPerStep = 0.0f;
    float m_cosAzimuthPerStep = 0.0f;
    float m_declinationPerStep = 0.0f;
    float m_cosDeclinationPerStep = 0.0f;
    float m_speedMultWhenPointingAtTarget = 0.0f;
    float m_offsetFireTime = 0.0f;
    float m_recoilDistance = 0.0f;
    float m_blowThroughHealth = 0.0f;
    float m_frustratedTimeOut = 0.0f;
    float m_sphereFrustratedTimeOut = 0.0f;
    std::vector<WeaponResult> hitResults;
    std::vector<WeaponResult> missResults;
    bool m_heals = false;
    PatchID m_animTurretSound;

    static std::map<std::string, WeaponStatic*> m_weaponStatics;
};

// "Bullet" 0, "InstantHit" 1, "Missile" 2, "SphereBurst" 3, "Mine" 4, any other 0.
int32_t convertStrintIntoWeaponFireType(const char* name);
// "DamageHealth" 0, "Push" 2, "SpawnWeaponFire" 5, "Disable" 4, "LatchWithTarget" 6, any other 0.
int32_t convertStringIntoWeaponResultType(const char* name);
