// A nebula. Stand-in; the environment issue completes it (groups, multipliers, tendrils).
#pragma once

#include "Source/Engine/Ent/Resource/Resource.h"

class Nebula : public Resource {
public:
    explicit Nebula(const char* typeName) : Resource(EntType::Nebula, typeName) {}
    const char* saveToken() const override { return "Nebula"; }
};

class NebulaGroupManager {
public:
    static NebulaGroupManager* instance();
    void update(float dt);
    void applyMultipliersAndAbilities();
};
