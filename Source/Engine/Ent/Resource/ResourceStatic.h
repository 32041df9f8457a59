// The static data of the resource kinds: asteroids, salvage, dust clouds and nebulae: the values
// their type scripts set and the latch points ("Latch0", "Latch0Heading", "Latch0Left", ...) of
// their models, one resourcing space each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/LatchManager.h"

class ResourceStatic : public EntWithMeshStatic {
public:
    ResourceStatic(EntType type, const std::string& name) : EntWithMeshStatic(type, name) {}
    // Reads the model's latch points after the type's script ran (again on a reload).
    void initialiseResourcingPoints();

    // How objects may attack the resource.
    enum AttackMode : int32_t { Unattackable = 0, ForceAttack = 1, RegularAttack = 2 };

    // Whole RUs (the script's value truncated).
    uint32_t resourceValue = 0;
    float blobRadius = 0.0f;
    float pixelColourDepleted[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float maxVelocity = 0.0f;
    float maxAngularVelocity = 0.0f;
    float linearFriction = 0.5f;
    float angularFriction = 0.5f;
    uint32_t attackMode = ForceAttack;
    std::vector<LatchManager::LatchPoint> latchPoints;
    // Times the resourcing points were read.
    uint32_t resourcingPointsInitialised = 0;
};

class AsteroidStatic : public ResourceStatic {
public:
    explicit AsteroidStatic(const std::string& name) : ResourceStatic(EntType::Asteroid, name) {}
    static AsteroidStatic* Create(const std::string& name, AsteroidStatic* existing);
};

class SalvageStatic : public ResourceStatic {
public:
    explicit SalvageStatic(const std::string& name) : ResourceStatic(EntType::Salvage, name) {}
    static SalvageStatic* Create(const std::string& name, SalvageStatic* existing);

    // The carrier's top speed while it hauls the salvage, as a fraction of its own.
    float salvageSpeedFraction = 1.0f;
};
