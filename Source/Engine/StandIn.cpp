/*
 * Writes and reads the process-wide sink and responder slots that the header's inline functions
 * consult.
 */
#include "Source/Engine/StandIn.h"

namespace StandIn {

void setSink(Sink sink) { sinkSlot() = sink; }

Sink getSink() { return sinkSlot(); }

void setResponder(Responder responder) { responderSlot() = responder; }

}  // namespace StandIn
