#include "Source/Engine/Modifiers/MultiplierContainer.h"

#include "Source/Engine/StandIn.h"

void MultiplierContainer::cleanAllTemporaryMultipliers() { StandIn::record("MultiplierContainer::cleanAllTemporaryMultipliers"); }
