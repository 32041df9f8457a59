/*
 * Records the call and its player id through StandIn, nothing more.
 */
#include "Source/Engine/Network/DropPlayerOrder.h"

#include "Source/Engine/StandIn.h"

void sendDropPlayer(uint32_t playerId) { StandIn::record("sendDropPlayer", playerId); }
