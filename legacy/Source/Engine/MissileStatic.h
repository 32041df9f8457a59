// The legacy static data of a missile type: a mesh object with what its definition sets, and the
// values a definition that leaves a key out keeps. The acceleration angle is the mesh objects'
// field (a cosine); the flight values are the mesh objects' too.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntStatic.h"

class MissileStatic : public EntWithMeshStatic {
public:
    explicit MissileStatic(const std::string& name) : EntWithMeshStatic(EntType::Missile, name) {}

    // `existing` refilled, or a new record, read from the type's definition; null (traced, the
    // record made here deleted) when the definition fails.
    static EntStatic* Create(const std::string& name, EntStatic* existing);

    // A tangent.
    float targetAngle = 0.0f;
    float spiralsPerSecondMin = 0.0f, spiralsPerSecondMax = 0.0f;
    float clusterDistance = 0.0f;
    uint32_t numberSubMunitions = 0;
    // The weapon whose results the missile applies, and the sub-munitions' type.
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
    // The flight values the missile's controller takes besides the mesh objects' speeds.
    float thrusterUsage = 0.0f, descendPitch = 0.0f, maxBankingAmount = 0.0f, goalReachEpsilon = 5.0f;
};
