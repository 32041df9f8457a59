// The legacy weapon types: one record per weapon name, kept from first use to the program's end
// (the static data's close clears them), so that a weapon type read in one game serves the next.
//
// A record holds its name and the values a weapon definition sets: the mount kind, the fire it
// makes, its cadence (fire time, bursts, the offset of a following barrel), its targeting choices,
// the turret's steps (kept per tick), its cone and limits, and the accuracy per attack family. The
// definition file's reader comes with the weapon definitions; until then the values are set in
// code. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    explicit WeaponStatic(const std::string& name) : m_name(name) {}
    WeaponStatic(const WeaponStatic&) = delete;
    WeaponStatic& operator=(const WeaponStatic&) = delete;

    // The registered record of the name, or a new one registered under it.
    static WeaponStatic* Create(const std::string& name);
    // The registered record of the name, or null.
    static WeaponStatic* Find(const std::string& name);
    // Deletes every weapon record.
    static void Clear();

    // The length of one simulation step: the turret's steps are kept per step.
    static constexpr float kStepSeconds = 0.1f;
    // The turret's turning rates, given per second; kept as the angle of one step.
    void setTurretRates(float azimuthPerSecond, float declinationPerSecond)
    {
        azimuthPerStep = azimuthPerSecond * kStepSeconds;
        declinationPerStep = declinationPerSecond * kStepSeconds;
    }
    // The mount kind a definition's word names: "Fixed" 0, "Gimble" 1, "AnimatedTurret" 2, any
    // other word 0.
    static int32_t TypeFromName(const std::string& word);

    // The accuracy against an attack family (the definition's default beyond the table; 1 without
    // one) and whether a missed shot still does damage.
    float accuracyFor(int32_t family) const;
    bool missDoesDamage(int32_t family) const;

    // The time stamp of the ".wepn" file the record was last read from.
    uint32_t fileTimeStamp = 0;

    const std::string& getName() const { return m_name; }

    static constexpr int32_t kFixed = 0;
    static constexpr int32_t kGimble = 1;
    static constexpr int32_t kAnimatedTurret = 2;
    int32_t type = kFixed;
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
    float azimuthPerStep = 0.0f;
    float declinationPerStep = 0.0f;
    float speedMultiplierWhenPointingAtTarget = 1.0f;
    // The cosine of the largest angle off the gun's rest direction (-1: every direction, until a
    // definition narrows it).
    float cosMaxAngleFromNorm = -1.0f;
    float minAzimuth = 0.0f;
    float maxAzimuth = 0.0f;
    float minDeclination = 0.0f;
    float maxDeclination = 0.0f;

private:
    std::string m_name;
};
