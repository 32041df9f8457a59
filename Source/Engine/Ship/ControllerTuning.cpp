/*
 * Each accessor looks up the tuning record when it is called and returns one field of it, or a
 * literal default while there is no record. Nothing is cached here, so a value fetched before the
 * record exists can differ from one fetched after it, and code that stores a result keeps the
 * older one. The defaults are written out only in these expressions, so a changed default has to
 * be changed here.
 */
#include "Source/Engine/Ship/ControllerTuning.h"

#include "Source/Engine/ITweak.h"

// The tuning file's values once it is read; before that (and in programs that never read it) the
// defaults it would give.
namespace ControllerTuning {

namespace {

// May return null, so every accessor tests it before reading a field, and a new one must do the
// same. The test and the read are two separate calls, which relies on the record not going away
// between them.
const ITweak* T() { return ITweak::i(); }

}  // namespace

float goalInfluence() { return T() != nullptr ? T()->ShipController.GoalInfluence : 0.3f; }
float zRotationAccelerationMultiplier()
{
    return T() != nullptr ? T()->ShipController.zRotationAccelerationMultiplier : 2.0f;
}
float flightManeuverRotationBoost() { return T() != nullptr ? T()->ShipController.flightManeuverRotationBoost : 2.0f; }
float shipPathfindLookAheadTime() { return T() != nullptr ? T()->Avoidance.shipPathfindLookAheadTime : 1.5f; }
float extraShipAvoidanceDistance() { return T() != nullptr ? T()->Avoidance.extraShipAvoidanceDistance : 20.0f; }
// A whole count, hence the unsigned default 10u, which gives both branches the unsigned type the
// function returns.
uint32_t avoidingForALongTimeTurns() { return T() != nullptr ? T()->Avoidance.avoidingForALongTimeTurns : 10u; }
float battleTrackerReductionFraction() { return T() != nullptr ? T()->CombatInfo.battleTrackerReductionFraction : 0.99f; }
float sensorsHiddenTimeOutTime() { return T() != nullptr ? T()->Ship.sensorsHiddenTimeOutTime : 1.0f; }
float radiationTimeOutTime() { return T() != nullptr ? T()->Ship.radiationTimeOutTime : 1.0f; }
float chargedDustCloudTimeOutTime() { return T() != nullptr ? T()->Ship.chargedDustCloudTimeOutTime : 1.0f; }
float speechIdleWaitTime() { return T() != nullptr ? T()->Resource.speechIdleWaitTime : 45.0f; }
float hyperspaceCostPerMetre() { return T() != nullptr ? T()->HyperSpace.costPerMetre : 0.1f; }
float sensorPingCost() { return T() != nullptr ? T()->SensorPing.cost : 0.1f; }
float battleTimeOutTime() { return T() != nullptr ? T()->Ship.battleTimeOutTime : 10.0f; }
uint32_t numberOfBlockedShotsBeforeMove() { return T() != nullptr ? T()->CombatInfo.numberOfBlockedShotsBeforeMove : 15u; }
float damagedFractionSubsystem() { return T() != nullptr ? T()->CombatInfo.damagedFractionSubsystem : 0.4f; }
float numberOfSecondsForDamageAssesment()
{
    return T() != nullptr ? T()->CombatInfo.numberOfSecondsForDamageAssesment : 3.0f;
}
float heavyDamageFraction() { return T() != nullptr ? T()->CombatInfo.heavyDamageFraction : 0.3f; }
float damagedFraction() { return T() != nullptr ? T()->CombatInfo.damagedFraction : 0.2f; }
// The three whole-ship defaults descend: 0.3 heavy, 0.2 damaged, 0.05 critical.
float criticallyDamagedFraction() { return T() != nullptr ? T()->CombatInfo.criticallyDamagedFraction : 0.05f; }
float shieldDamageTimeout() { return T() != nullptr ? T()->CombatInfo.shieldDamageTimeout : 1.0f; }
float kamikazeDamageMultiplier() { return T() != nullptr ? T()->CollisionInfo.kamikazeDamageMultiplier : 1.5f; }
float normalCollisionDamageMultiplier()
{
    // Without a record this is 0.01 against 1.5 for the kamikaze multiplier, a ratio of 1 to 150.
    return T() != nullptr ? T()->CollisionInfo.normalCollisionDamageMultiplier : 0.01f;
}
float glancingBounceFactor() { return T() != nullptr ? T()->ShipController.glancingBounceFactor : 0.6f; }
float salvageSpawnPercentage() { return T() != nullptr ? T()->Ship.salvageSpawnPercentage : 0.2f; }
// The default is zero, so a refund scaled by this ratio comes to nothing until a record supplies
// another value.
float retireRefundRatio() { return T() != nullptr ? T()->BuildData.retireRefundRatio : 0.0f; }

}  // namespace ControllerTuning
