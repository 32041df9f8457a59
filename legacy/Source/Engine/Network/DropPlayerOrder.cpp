#include "Source/Engine/Network/DropPlayerOrder.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_orders_prevel
void sendDropPlayer(uint32_t playerId) { StandIn::record("sendDropPlayer", playerId); }
