/*
 * Records each core event under a fixed name and its key.
 */
#include "Source/UserInterface/Region.h"

#include "Source/Engine/StandIn.h"

void Region::CoreEvent(int keyId, int, int) { StandIn::record("Region::CoreEvent", static_cast<uint32_t>(keyId)); }
