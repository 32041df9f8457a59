// The legacy static data of the resource kinds that definitions fill: asteroids and salvage, each
// a rigid body without a mesh object's flight values. The dot's colour is the field the mesh
// objects' key fills (EntStatic::pixelColour); a resource's dot is 0 in size until its definition
// sizes it. The type owns its resourcing spaces, one per latch point of its model ("Latch0",
// "Latch0Heading", "Latch0Left", ...), read after its definition ran.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/LatchManager.h"

class ResourceStatic : public EntRigidBodyStatic {
public:
    ResourceStatic(EntType type, const std::string& name) : EntRigidBodyStatic(type, name) { pixelSize = 0.0f; }

    // Whole resource units (the definition's number truncated).
    uint32_t resourceValue = 0;
    float blobRadius = 0.0f;
    float maxVelocity = 0.0f, maxAngularVelocity = 0.0f;
    float linearFriction = 0.5f, angularFriction = 0.5f;
    float pixelColourDepleted[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Reads the model's latch points afresh (again on a reload).
    void initialiseResourcingPoints();
    std::vector<LatchManager::LatchPoint> latchPoints;
    // Times the resourcing points were read.
    int32_t resourcingPointsInitialised = 0;
};

class AsteroidStatic : public ResourceStatic {
public:
    explicit AsteroidStatic(const std::string& name) : ResourceStatic(EntType::Asteroid, name) {}

    // Refills `found`, or makes a type: its model, then its ".resource" definition and the
    // post-load steps. A definition that fails is traced and leaves none (a type made here is
    // deleted).
    static AsteroidStatic* Create(const std::string& name, AsteroidStatic* found);
};

class SalvageStatic : public ResourceStatic {
public:
    explicit SalvageStatic(const std::string& name) : ResourceStatic(EntType::Salvage, name) {}

    // As AsteroidStatic::Create, for salvage.
    static SalvageStatic* Create(const std::string& name, SalvageStatic* found);

    // The carrier's top speed while it hauls the salvage, as a fraction of its own.
    float salvageSpeedFraction = 1.0f;
};
