// The static data of a nebula type. So far: the record and its Create function (nebulae have no
// post-load step).
#pragma once

#include <string>

#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"

class NebulaStatic : public ResourceStatic {
public:
    explicit NebulaStatic(const std::string& name) : ResourceStatic(EntType::Nebula, name) {}
    static NebulaStatic* Create(const std::string& name, NebulaStatic* existing);

    float damageMultiplier = 1.0f;
    // AddNebulaMultiplier, AddNebulaAbility (this-ship-only effects on the ships inside).
    ModifierApplier modifierApplier;
};
