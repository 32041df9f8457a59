// The static data of the resource kinds: asteroids, salvage, dust clouds and nebulae. So far: the
// records and their Create functions (model, definition, post-load steps); the resource issue adds
// the kinds' own data.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"

class ResourceStatic : public EntWithMeshStatic {
public:
    ResourceStatic(EntType type, const std::string& name) : EntWithMeshStatic(type, name) {}
    // Prepares the record's resourcing points after its definition ran.
    void initialiseResourcingPoints() { ++resourcingPointsInitialised; }

    // How objects may attack the resource.
    enum AttackMode : int32_t { Unattackable = 0, ForceAttack = 1, RegularAttack = 2 };

    uint32_t resourceValue = 0;
    float blobRadius = 0.0f;
    float pixelColourDepleted[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float maxVelocity = 0.0f;
    float maxAngularVelocity = 0.0f;
    float linearFriction = 0.0f;
    float angularFriction = 0.0f;
    uint32_t attackMode = RegularAttack;
    // Times the resourcing points were prepared (the resource issue fills them in).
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

    float salvageSpeedFraction = 0.0f;
};
