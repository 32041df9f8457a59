// The static data of a subsystem type. So far: the record with its name-hash identifier and Create
// as the registry calls it; the subsystem issue adds the type's own data and its .subs script.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/ModifierUIInfo.h"
#include "Source/Engine/Weapon.h"

class SubSystemStatic : public EntWithMeshStatic {
public:
    explicit SubSystemStatic(const std::string& name);
    ~SubSystemStatic() override;

    // A new record, or `existing` refilled; null when its definition fails (a refilled record then
    // stays as it was).
    static SubSystemStatic* Create(const std::string& name, SubSystemStatic* existing);
    // Runs the type's .subs script into the record being loaded.
    static bool Load(SubSystemStatic* record, const std::string& name);

    enum SubSystemType { SST_None = 0, SST_Weapon = 1, SST_System = 2, SST_Hidden = 3 };

    bool isResearch = false;
    int32_t costToBuild = 1;
    int32_t timeToBuild = 1;
    float collateralDamage = 0.0f;
    float inactiveTimeAfterDamage = 1.0f;
    float activateHealthPercentage = 0.2f;
    bool innate = false;
    float damageOverflowFactor = 1.0f;
    int32_t subSystemType = SST_Hidden;
    std::string typeString = "Empty";
    uint32_t typeStringId = 0;
    ModifierApplier modifierApplier;
    ModifierUIInfo modifierUIInfo;
    WeaponStaticInfo weaponInfo;
    bool visible = true;
};

// "WEAPON" 1, "SYSTEM" 2, "HIDDEN" 3 (upper-cased value); another name is reported as fatal
// ("Unknown Subsystem type '%s' on ship/subsystem '%s'") and gives 0.
int32_t getSubSystemTypeFromString(const char* value, const char* recordName);
