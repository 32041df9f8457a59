#include "Source/Engine/Ship/ControllerTuning.h"

// The values as the tuning file leaves them by default; the tuning loader's values take their
// place where it has read them.
namespace ControllerTuning {

float goalInfluence() { return 0.3f; }
float zRotationAccelerationMultiplier() { return 2.0f; }
float flightManeuverRotationBoost() { return 2.0f; }
float shipPathfindLookAheadTime() { return 1.5f; }
float extraShipAvoidanceDistance() { return 20.0f; }
uint32_t avoidingForALongTimeTurns() { return 10; }
float formationVelocityMultiplier() { return 0.6f; }
float formationTurnVelocityMultiplier() { return 0.7f; }
float battleTrackerReductionFraction() { return 0.99f; }
float sensorsHiddenTimeOutTime() { return 1.0f; }
float radiationTimeOutTime() { return 1.0f; }
float chargedDustCloudTimeOutTime() { return 1.0f; }
float speechIdleWaitTime() { return 45.0f; }
float hyperspaceCostPerMetre() { return 0.1f; }
float sensorPingCost() { return 0.1f; }

}  // namespace ControllerTuning
