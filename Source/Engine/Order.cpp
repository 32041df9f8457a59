#include "Source/Engine/Order.h"

#include "Source/Engine/StandIn.h"

// Stand-in until the order classes exist: the drop order is reported with its frame.
void sendQueuePlayerDropOrder(uint64_t, uint32_t frame) { StandIn::record("sendQueuePlayerDropOrder", frame); }
