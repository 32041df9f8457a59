#include "Source/Engine/Qv2Identify.h"

#include "Source/Engine/StandIn.h"

void Qv2Identify::Clear() { StandIn::record("Qv2Identify::Clear"); }
