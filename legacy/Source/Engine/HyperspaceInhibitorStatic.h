// The legacy ship types keep their inhibitor record with their other ability records.
#pragma once

#include "Source/Engine/ShipAbilityStatics.h"
