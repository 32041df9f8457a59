// The weapon type records, one per .wepn definition, registered by name. So far: the file's time
// stamp, the weapon results whose spawned weapons the loader pre-loads, and the registry with its
// reload of changed files; the weapons issue adds the weapon's own data and definition functions.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class WeaponStatic {
public:
    // One effect of a hit or a miss; a non-empty spawned weapon is loaded with the weapon.
    struct WeaponResult {
        std::string spawnedWeaponName;
    };

    explicit WeaponStatic(const std::string& name) : name(name) {}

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

    uint32_t fileTimeStamp = 0;
    std::string name;
    std::vector<WeaponResult> hitResults;
    std::vector<WeaponResult> missResults;

    static std::map<std::string, WeaponStatic*> m_weaponStatics;
};
