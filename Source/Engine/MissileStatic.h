// The static data of a missile type: what its .miss definition sets through the class variables,
// with the values a definition that leaves a key out keeps.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"

class MissileStatic : public EntWithMeshStatic {
public:
    explicit MissileStatic(const std::string& name);
    // A new record, or `existing` refilled; null (traced) when its definition fails.
    static MissileStatic* Create(const std::string& name, MissileStatic* existing);

    float targetAngle = 0.0f;  // a tangent
    float addedAngleMin = 0.0f;  // radians per second
    float addedAngleMax = 0.0f;
    float clusterSeparationDistance = 0.0f;
    uint32_t numberOfClusterMunitionsToSpawn = 0;
    std::string weaponName;
    std::string subMunitionName;
    float lifeTime = 1.2f;
    float detectionDistance = 4000.0f;
    float launchTime = 0.4f;
    float proximityDetonationDistance = 0.0f;
    float clusterRadiansAngle = 0.3926991f;  // 22.5 degrees
    float slowdownFactor = 0.5f;
    float cosAccelerationAngle = 0.0f;  // the cosine: 90 degrees
    float tumbleSpeed = 0.0f;
    float trackingSpeedMultiplier = 5.0f;
    float noCollisionTime = 1.5f;
    // setLeading: how strongly and between which distances the missile leads its target.
    float leadingStrength = 0.0f;
    float leadingNear = 0.0f;
    float leadingFar = 0.0f;
    // setTacticsMults: per multiplier type its factor for the tactics 0, 1 and 2 (all 1 by default).
    float tacticsMults[MT_Count][3];
};
