// The legacy static records as the definition keys fill them, each field named after its key in
// the class that registers the key.
//
// The key fields that the carried records lack wait in
// a pending set per record: a key's field is found with SOL_KEY_FIELD, which takes the record's
// own member when the record has one and the pending one otherwise, so the keys keep their fields
// when the records grow theirs.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Ent/Cloud/CloudStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Pebble/PebbleStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntPointMassStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/WeaponStatic.h"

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
