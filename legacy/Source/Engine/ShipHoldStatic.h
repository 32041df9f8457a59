// This edition's hold data is one of the ship abilities' records: code of both editions that reads
// a carrier type's hold data includes this header and gets it.
#pragma once

#include "Source/Engine/ShipAbilityStatics.h"
