// The radius a legacy ship's sensor ping reaches while it goes out, as the ship answers it.
#include "Source/Engine/FogOfWarSenses.h"
#include "Source/Engine/Ship.h"

float FogOfWarSenses::activePingRadius(const Ship& ship) { return ship.getActivePingRadius(); }
