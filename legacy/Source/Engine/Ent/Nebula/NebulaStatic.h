// The legacy static data of a nebula type: a mesh object (not a resource in this edition) with
// the damage multiplier its ".nebula" definition sets and the multipliers and abilities it gives
// the ships inside (AddNebulaMultiplier, AddNebulaAbility: effects on each ship alone).
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"

class NebulaStatic : public EntWithMeshStatic {
public:
    explicit NebulaStatic(const std::string& name) : EntWithMeshStatic(EntType::Nebula, name) {}

    // Refills `existing`, or makes a type: its model, then its ".nebula" definition. A definition
    // that fails is traced and leaves none (a type made here is deleted).
    static NebulaStatic* Create(const std::string& name, NebulaStatic* existing);

    float damageMultiplier = 1.0f;
    ModifierApplier modifierApplier;
};
