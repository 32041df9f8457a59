// The tuning values the flight controllers and the ship read (tables "ShipController", "Avoidance",
// "Formation", "CombatInfo", "Ship", "ResourceCommand" of the tuning file), each with its default.
// One place reads them, so the controllers' laws name them and nothing else.
#pragma once

#include <cstdint>

namespace ControllerTuning {

float goalInfluence();
float zRotationAccelerationMultiplier();
float flightManeuverRotationBoost();
float shipPathfindLookAheadTime();
float extraShipAvoidanceDistance();
uint32_t avoidingForALongTimeTurns();
float formationVelocityMultiplier();
float formationTurnVelocityMultiplier();
float battleTrackerReductionFraction();
float sensorsHiddenTimeOutTime();
float radiationTimeOutTime();
float chargedDustCloudTimeOutTime();
float speechIdleWaitTime();
float hyperspaceCostPerMetre();
float sensorPingCost();
// Combat and subsystem values of the Ship, CombatInfo and BuildData tables.
float battleTimeOutTime();
uint32_t numberOfBlockedShotsBeforeMove();
float damagedFractionSubsystem();
// Damage, death and collisions.
float numberOfSecondsForDamageAssesment();
float heavyDamageFraction();
float damagedFraction();
float criticallyDamagedFraction();
float shieldDamageTimeout();
float kamikazeDamageMultiplier();
float normalCollisionDamageMultiplier();
float glancingBounceFactor();
float salvageSpawnPercentage();
float retireRefundRatio();

}  // namespace ControllerTuning
