// The static data of the resource kinds: asteroids, salvage, dust clouds and nebulae. So far: the
// records and their Create functions (model, definition, post-load steps); the resource issue adds
// the kinds' own data.
#pragma once

#include <string>

#include "Source/Engine/EntStatic.h"

class ResourceStatic : public EntWithMeshStatic {
public:
    ResourceStatic(EntType type, const std::string& name) : EntWithMeshStatic(type, name) {}
    // Prepares the record's resourcing points after its definition ran.
    void initialiseResourcingPoints() {}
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
};
