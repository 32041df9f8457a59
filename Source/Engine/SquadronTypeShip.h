// The ship a squadron's questions about its ships' type and owner go to. The squadron of this
// edition flies one ship, its lead ship; an edition whose squadrons fly several answers with its
// own header.
#pragma once

#include "Source/Engine/Squadron.h"

inline Ship* SquadronTypeShip(const Squadron& squadron) { return squadron.getLeadShip(); }
