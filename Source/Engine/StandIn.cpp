#include "Source/Engine/StandIn.h"

namespace StandIn {

void setSink(Sink sink) { sinkSlot() = sink; }

Sink getSink() { return sinkSlot(); }

}  // namespace StandIn
