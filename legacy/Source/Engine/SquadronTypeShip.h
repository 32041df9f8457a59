// The ship a legacy squadron's questions about its ships' type and owner go to: the first of its
// ships (its formations' lead ships may be others).
#pragma once

#include "Source/Engine/Squadron.h"

inline Ship* SquadronTypeShip(const Squadron& squadron) { return squadron.getFirstShip(); }
