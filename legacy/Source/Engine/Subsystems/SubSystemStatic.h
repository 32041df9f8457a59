// The legacy static data of a subsystem type: a rigid body (not a mesh object in this edition)
// with what its definition sets. The subsystems themselves come with the legacy subsystems.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/ModifierUIInfo.h"
#include "Source/Engine/Weapon.h"

// What a hardpoint takes and a subsystem type is: weapons or systems. 0 is no type: a hardpoint
// or subsystem of type 0 is refused.
enum SubSystemType : int32_t { SST_None = 0, SST_Weapon = 1, SST_System = 2 };

class SubSystemStatic : public EntRigidBodyStatic {
public:
    // The types also by the class's name, as both editions' code reads them (SubSystemStatic::SST_Weapon).
    using enum SubSystemType;

    explicit SubSystemStatic(const std::string& name) : EntRigidBodyStatic(EntType::SubSystem, name) {}

    // Refills `existing`, or makes a type, from its ".subs" definition. A definition that fails is
    // traced and leaves none (a type made here is deleted).
    static SubSystemStatic* Create(const std::string& name, SubSystemStatic* existing);
    // The definition loader Create runs: a reload starts from no weapon mounts and no modifiers.
    static bool Load(SubSystemStatic* record, const std::string& name);

    float collateralDamage = 0.0f;
    float inactiveTimeAfterDamage = 1.0f;
    float activateHealthPercentage = 0.2f;
    int32_t timeToBuild = 1, costToBuild = 1;
    bool isResearch = false, visible = true, innate = false;
    // The subsystem type's name as the key `type` gives it (the legacy subsystems read the type by
    // name; a field named after the key would hide the record's EntType).
    std::string subSystemType;
    // The key `typeString`, and the identifier it gives the type.
    std::string typeString = "Empty";
    uint32_t typeStringId = 0;
    // The type's multipliers and abilities (AddSubSystemMultiplier, AddSubSystemAbility), applied
    // for the ship it is fitted on in the tick's modifier step, and what the interface draws of them.
    ModifierApplier modifierApplier;
    ModifierUIInfo modifierUIInfo;

    // The subsystem's weapon mounts (a turret binds only its first).
    WeaponStaticInfo weaponInfo;
};
