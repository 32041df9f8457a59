// The legacy static records as the definition keys fill them, each field named after its key in
// the class that registers the key.
//
// The records the legacy simulation does not carry yet are declared here in their least form (each
// the header named above it is to hold), and the key fields that the carried records lack wait in
// a pending set per record: a key's field is found with SOL_KEY_FIELD, which takes the record's
// own member when the record has one and the pending one otherwise, so the keys keep their fields
// when the records grow theirs.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/WeaponStatic.h"

// Source/Engine/EntPointMassStatic.h
// stand-in: qv_sim_prevel
class EntPointMassStatic : public EntStatic {
public:
    EntPointMassStatic(EntType type, const std::string& name) : EntStatic(type, name) {}

    float mass = 10.0f;
};

// Source/Engine/MissileStatic.h
// stand-in: qv_sim_prevel
class MissileStatic : public EntWithMeshStatic {
public:
    explicit MissileStatic(const std::string& name) : EntWithMeshStatic(EntType::Missile, name) {}

    float targetAngle = 0.0f;  // a tangent
    float spiralsPerSecondMin = 0.0f, spiralsPerSecondMax = 0.0f;
    float clusterDistance = 0.0f;
    float lifeTime = 1.2f, detectionDistance = 4000.0f, launchTime = 0.4f;
    float proximityDetonationDist = 0.0f;
    float clusterAngle = 0.3926991f;  // radians: 22.5 degrees
    float slowdownFactor = 0.5f;
    float tumbleSpeed = 0.0f;
    float trackingSpeedMultiplier = 5.0f;
    uint32_t numberSubMunitions = 0;
    std::string weaponName, subMunitionName;
};

// Source/Engine/Subsystems/SubSystemStatic.h
// stand-in: qv_sim_prevel
class SubSystemStatic : public EntRigidBodyStatic {
public:
    explicit SubSystemStatic(const std::string& name) : EntRigidBodyStatic(EntType::SubSystem, name) {}

    float collateralDamage = 0.0f, inactiveTimeAfterDamage = 1.0f, activateHealthPercentage = 0.2f;
    int32_t timeToBuild = 1, costToBuild = 1;
    bool isResearch = false, visible = true, innate = false;
    // The subsystem type's name (the legacy subsystem types read it by name).
    std::string subSystemType;
    std::string typeString = "Empty";
    uint32_t typeStringId = 0;
};

// Source/Engine/Ent/Resource/ResourceStatic.h
// stand-in: qv_sim_prevel
class ResourceStatic : public EntRigidBodyStatic {
public:
    // A resource's dot has no size until its definition gives one.
    ResourceStatic(EntType type, const std::string& name) : EntRigidBodyStatic(type, name) { pixelSize = 0.0f; }

    uint32_t resourceValue = 0;
    float blobRadius = 0.0f;
    float pixelColourDepleted[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float maxVelocity = 0.0f, maxAngularVelocity = 0.0f;
    float linearFriction = 0.5f, angularFriction = 0.5f;
};

// Source/Engine/Ent/Resource/ResourceStatic.h
// stand-in: qv_sim_prevel
class AsteroidStatic : public ResourceStatic {
public:
    explicit AsteroidStatic(const std::string& name) : ResourceStatic(EntType::Asteroid, name) {}
};

// Source/Engine/Ent/Resource/ResourceStatic.h
// stand-in: qv_sim_prevel
class SalvageStatic : public ResourceStatic {
public:
    explicit SalvageStatic(const std::string& name) : ResourceStatic(EntType::Salvage, name) {}

    float salvageSpeedFraction = 1.0f;
};

// Source/Engine/Ent/DustCloud/DustCloudStatic.h
// stand-in: qv_sim_prevel
class DustCloudStatic : public EntStatic {
public:
    explicit DustCloudStatic(const std::string& name) : EntStatic(EntType::DustCloud, name) {}

    bool chargeable = true;
    float damageMultiplier = 1.0f;
    std::string lightningEffectName, chargedLightningEffectName;
};

// Source/Engine/Ent/Cloud/CloudStatic.h
// stand-in: qv_sim_prevel
class CloudStatic : public EntStatic {
public:
    explicit CloudStatic(const std::string& name) : EntStatic(EntType::Cloud, name) {}
};

// Source/Engine/Ent/Pebble/PebbleStatic.h
// stand-in: qv_sim_prevel
class PebbleStatic : public EntStatic {
public:
    explicit PebbleStatic(const std::string& name) : EntStatic(EntType::Pebble, name) { pixelSize = 2.0f; }

    float pixelColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float SMFadeDistance = 50000.0f, SMFadeMinAlpha = 0.1f, SMPixelSize = 2.0f;
};

// Source/Engine/Ent/Nebula/NebulaStatic.h
// stand-in: qv_sim_prevel
class NebulaStatic : public EntWithMeshStatic {
public:
    explicit NebulaStatic(const std::string& name) : EntWithMeshStatic(EntType::Nebula, name) {}

    float damageMultiplier = 1.0f;
};

// The key fields of EntStatic, EntWithMeshStatic and ShipStatic that those records do not carry
// yet, with the defaults their constructors are to give.
// stand-in: qv_ships_prevel
struct SolPendingFields {
    // EntStatic.
    std::string alternativeHyperspaceV, alternativeHyperspaceA;
    // EntWithMeshStatic (pixelColour: the one dot colour of meshes and resources).
    float tumbleSpecialDynamicX = 0.0f, tumbleSpecialDynamicY = 0.0f, tumbleSpecialDynamicZ = 0.0f;
    float accelerationAngle = 0.0f;  // a cosine
    float pixelColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // ShipStatic.
    std::string controllerType = "Fighter";
    std::string dockFormation = "delta", queueFormation = "dockline";
    std::string passiveFormation, defensiveFormation, aggressiveFormation, launchFormation;
    std::string paradeData;
    // Flight-maneuver names in order (the legacy flight maneuvers turn them into ids).
    std::vector<std::string> mirrorAboveManeuver, mirrorBelowManeuver;
    std::vector<std::string> specialTurnLeftManeuver, specialTurnRightManeuver;
    std::vector<std::string> specialTurnUpManeuver, specialTurnDownManeuver;
    std::string spawnShipOnDeath;
    int32_t buildCost = 1, buildTime = 1;
    int32_t fighterValue = 0, corvetteValue = 0, frigateValue = 0, neutralValue = 0;
    int32_t antiFighterValue = 0, antiCorvetteValue = 0, antiFrigateValue = 0;
    float sideArmourDamage = 1.0f, rearArmourDamage = 1.0f, collisionMultiplier = 1.0f;
    float dockTimeBetweenTwoFormations = 1.0f, dockTimeBeforeStart = 2.0f;
    float launchTimeBetweenTwoFormations = 1.0f, launchTimeBeforeStart = 2.0f;
    float formationSpacing = 100.0f;
    float thrusterUsage = 0.0f, descendPitch = 0.0f, maxBankingAmount = 0.0f, goalReachEpsilon = 5.0f;
    float entSpecialDieTime = 0.0f, specialDeathSpeed = 40.0f, chanceOfSpecialDeath = 0.2f;
    float targetRandomPointXMin = 0.0f, targetRandomPointXMax = 0.0f;
    float targetRandomPointYMin = 0.0f, targetRandomPointYMax = 0.0f;
    float targetRandomPointZMin = 0.0f, targetRandomPointZMax = 0.0f;
    float swayUpdateTime = 1.0f;
    float swayOffsetRandomX = 0.0f, swayOffsetRandomY = 0.0f, swayOffsetRandomZ = 0.0f;
    float swayBobbingFactor = 0.0f, swayRotateFactor = 0.0f;
    float slideMoveRange = 100.0f;
    // Health per second: the damage rates the two keys' times give.
    float dustCloudDamageTime = 1000000.0f, nebulaDamageTime = 1000000.0f;
    float retaliationRange = 4000.0f, visualRange = 15000.0f;
    float prmSensorRange = 0.0f, secSensorRange = 0.0f, detectionStrength = 0.0f;
    float retaliationDistanceFromGoal = 0.0f;
    float mirrorAngle = 1.0f, secondaryTurnAngle = 1.0f;  // cosines
    float dockQueueSelectionQueueMultiplier = 600.0f, dockQueueSelectionOccupiedMultiplier = 600.0f;
    uint32_t buildPriorityOrder = 0, dockNrOfShipsInDockFormation = 1, launchNrOfShipsInDockFormation = 1;
    uint32_t nbRestrictedHardpoints = 0;
    bool isTransferable = true, militaryUnit = false, useTargetRandom = false;
    bool dontDockWithOtherRaceShips = false, ignoreRaceWhenDocking = false, shipHoldActive = false;
    int32_t MinimalFamilyToFindPathAround = -1;
};

// The pending fields of a record, made with their defaults on first use.
SolPendingFields& solPendingFields(const EntStatic* record);
// Gives the record's pending fields their defaults again (a record made at a freed one's place).
void solPendingFieldsReset(const EntStatic* record);

// The field of definition key `key` on `record`: its own member, or else the pending one.
#define SOL_KEY_FIELD(record, key)                                  \
    ([](auto& r) -> auto& {                                          \
        if constexpr (requires { r.key; })                           \
            return r.key;                                            \
        else                                                         \
            return solPendingFields(&r).key;                         \
    }(record))
