// The legacy static data of a missile type: a mesh object with what its definition sets. The
// acceleration angle is the mesh objects' field (a cosine). Loading and the missiles come with the
// legacy weapons.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"

class MissileStatic : public EntWithMeshStatic {
public:
    explicit MissileStatic(const std::string& name) : EntWithMeshStatic(EntType::Missile, name) {}

    // A tangent.
    float targetAngle = 0.0f;
    float spiralsPerSecondMin = 0.0f, spiralsPerSecondMax = 0.0f;
    float clusterDistance = 0.0f;
    uint32_t numberSubMunitions = 0;
    std::string weaponName, subMunitionName;
    float lifeTime = 1.2f;
    float detectionDistance = 4000.0f;
    float launchTime = 0.4f;
    float proximityDetonationDist = 0.0f;
    // 22.5 degrees.
    float clusterAngle = 0.3926991f;
    float slowdownFactor = 0.5f;
    float tumbleSpeed = 0.0f;
    float trackingSpeedMultiplier = 5.0f;
};
