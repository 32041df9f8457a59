// Resources: asteroids and salvage, and the dust clouds and nebulae built on them. Stand-in: the
// tick hook (false when the object is to die); the resource issue completes them.
#pragma once

#include "Source/Engine/EntWithMesh.h"

class Resource : public EntWithMesh {
public:
    Resource(EntType type, const char* typeName) : EntWithMesh(type, typeName, nullptr, true) {}
    bool update(float dt) override;
};

class Asteroid : public Resource {
public:
    explicit Asteroid(const char* typeName) : Resource(EntType::Asteroid, typeName) {}
    const char* saveToken() const override { return "Asteroid"; }
};

class Salvage : public Resource {
public:
    explicit Salvage(const char* typeName) : Resource(EntType::Salvage, typeName) {}
    const char* saveToken() const override { return "Salvage"; }
};
