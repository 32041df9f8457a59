// A player's start units from the value the game's settings or level give: x 1024 truncated
// towards zero, held within the account's range (nothing for a value that is no number).
#pragma once

#include "Source/Mathlib/QV2_Fixed.h"

QV2_Fixed<10> PlayerStartUnitsOf(double start);
