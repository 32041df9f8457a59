#include "Source/Engine/WeaponStatic.h"

#include "Source/Engine/StandIn.h"

void WeaponStatic::Clear() { StandIn::record("WeaponStatic::Clear"); }
