// The legacy static data of a nebula type: a mesh object (not a resource in this edition) with
// the damage multiplier its ".nebula" definition sets; the effects on the ships inside come with
// the legacy nebulae, as do the nebulae themselves.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class NebulaStatic : public EntWithMeshStatic {
public:
    explicit NebulaStatic(const std::string& name) : EntWithMeshStatic(EntType::Nebula, name) {}

    // Refills `existing`, or makes a type: its model, then its ".nebula" definition. A definition
    // that fails is traced and leaves none (a type made here is deleted).
    static NebulaStatic* Create(const std::string& name, NebulaStatic* existing);

    float damageMultiplier = 1.0f;
};
