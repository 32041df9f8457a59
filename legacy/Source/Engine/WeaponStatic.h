// The legacy weapon types: one record per weapon name, kept from first use to the program's end
// (the static data's close clears them), so that a weapon type read in one game serves the next.
//
// So far a record holds its name and what the mounting and accuracy functions of the definitions
// set: the weapon definition keys, results and the weapons they make come with the legacy weapons.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// stand-in: qv_weapons_prevel
class WeaponStatic {
public:
    enum WeaponType : int32_t { Fixed = 0, Gimble = 1, AnimatedTurret = 2 };

    explicit WeaponStatic(const std::string& name) : m_name(name) {}
    WeaponStatic(const WeaponStatic&) = delete;
    WeaponStatic& operator=(const WeaponStatic&) = delete;

    // The registered record of the name, or a new one registered under it.
    static WeaponStatic* Create(const std::string& name);
    // The registered record of the name, or null.
    static WeaponStatic* Find(const std::string& name);
    // Deletes every weapon record.
    static void Clear();

    const std::string& getName() const { return m_name; }

    // The time stamp of the ".wepn" file the record was last read from.
    uint32_t fileTimeStamp = 0;
    int32_t m_weaponType = Fixed;
    // setMiscValues: how far the muzzle recoils and the fire time's offset between mounts.
    float m_recoilDistance = 0.0f, m_offsetFireTime = 0.0f;
    // setAccuracy: per attack family, the accuracy and whether it scales the damage instead.
    std::vector<float> m_familyAccuracy;
    std::vector<uint8_t> m_familyDamage;

private:
    std::string m_name;
};
