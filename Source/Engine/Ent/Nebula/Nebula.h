// A nebula. Stand-in; the environment issue completes it (groups, multipliers, tendrils).
#pragma once

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/vector4.h"

class Nebula : public Resource {
public:
    explicit Nebula(const char* typeName) : Resource(EntType::Nebula, typeName) {}
    const char* saveToken() const override { return "Nebula"; }
    // Overrides the ambient colour of every nebula (or stops overriding it).
    static void SetAmbientOverride(bool on, const vector4& colour);
};

class NebulaGroupManager {
public:
    static NebulaGroupManager* instance();
    // The "NebulaGroupManager" entry of the game start-up list.
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);
    void update(float dt);
    void applyMultipliersAndAbilities();
};
