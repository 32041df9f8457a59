#include "Source/Engine/StandIn.h"

namespace StandIn {

void setSink(Sink sink) { sinkSlot() = sink; }

Sink getSink() { return sinkSlot(); }

void setFailQuery(FailQuery query) { failSlot() = query; }

}  // namespace StandIn
