// The legacy maneuver's mark: a flag that the end of a maneuver sets and that the start of the next
// leaves alone (the ship reads and clears it); the legacy points carry no damage factor.
#include "Source/Engine/Ship/ShipController.h"

int32_t ShipController::maneuverStartMark(uint32_t) const { return m_flightManeuverFinished; }

int32_t ShipController::maneuverEndMark() const { return 1; }

float ShipController::getManeuverDamage() const { return 1.0f; }
