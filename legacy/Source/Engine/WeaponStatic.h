// The legacy weapon types: one record per weapon name, kept from first use to the program's end
// (the static data's close clears them), so that a weapon type read in one game serves the next.
//
// A record holds its name and what the weapon configuration functions set (the weapon's type, the
// accuracy per attack family, the recoil and fire-time offset); the weapon definition file's own
// values, results and the weapons they make come with the legacy weapons. Game thread only.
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

// stand-in: qv_weapons_prevel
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

    // The time stamp of the ".wepn" file the record was last read from.
    uint32_t fileTimeStamp = 0;

    const std::string& getName() const { return m_name; }

    // The weapon kind its definition names: 2 is an animated turret, whose mounts bind their gun
    // joints for turning.
    static constexpr int32_t kAnimatedTurret = 2;
    int32_t type = 0;
    // Per attack family (setAccuracy): the chance to hit and whether the value scales the damage
    // instead; empty until the definition sets them.
    std::vector<float> accuracy;
    std::vector<bool> accuracyIsDamage;
    // setMiscValues.
    float recoilDistance = 0.0f;
    float offsetFireTime = 0.0f;
    // The definition's activation mask (WeaponActivate) and ranges.
    int32_t activation = WA_Normal;
    float maxRange = 0.0f;
    float minRange = 0.0f;

private:
    std::string m_name;
};
