#include "Source/Engine/Ship/ShipController.h"

// The legacy controller has no stop of its own: a ship stops by the goal it is given, and a
// maneuver runs on to its end.
void ShipController::stop() {}
