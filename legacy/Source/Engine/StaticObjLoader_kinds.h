// The legacy static kinds the definition loaders fill besides ships, as far as the loaders reach
// them: resources (asteroids and salvage among them), dust clouds, nebulae and subsystems, each
// under the parent its script class has. Their keys and the rest of each kind come with the legacy
// resources, clouds, nebulae and subsystems.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Weapon.h"

// stand-in: qv_sim_prevel
class ResourceStatic : public EntRigidBodyStatic {
public:
    ResourceStatic(EntType type, const std::string& name) : EntRigidBodyStatic(type, name) {}
    // Sets up the points harvesters collect from, before the animation states are read.
    void initialiseResourcingPoints() { ++resourcingPointsInitialised; }

    int32_t resourcingPointsInitialised = 0;
};

// stand-in: qv_sim_prevel
class AsteroidStatic : public ResourceStatic {
public:
    explicit AsteroidStatic(const std::string& name) : ResourceStatic(EntType::Asteroid, name) {}
};

// stand-in: qv_sim_prevel
class SalvageStatic : public ResourceStatic {
public:
    explicit SalvageStatic(const std::string& name) : ResourceStatic(EntType::Salvage, name) {}
};

// stand-in: qv_sim_prevel
class DustCloudStatic : public EntStatic {
public:
    explicit DustCloudStatic(const std::string& name) : EntStatic(EntType::DustCloud, name) {}
};

// stand-in: qv_sim_prevel
class NebulaStatic : public EntWithMeshStatic {
public:
    explicit NebulaStatic(const std::string& name) : EntWithMeshStatic(EntType::Nebula, name) {}
};

// stand-in: qv_ships_prevel
class SubSystemStatic : public EntRigidBodyStatic {
public:
    explicit SubSystemStatic(const std::string& name) : EntRigidBodyStatic(EntType::SubSystem, name) {}

    WeaponStaticInfo weaponInfo;
};
