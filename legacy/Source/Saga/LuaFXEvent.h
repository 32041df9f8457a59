// The effect library's group walk in this edition (LuaFX_events.cpp).
#pragma once

class ENTGroup;

namespace luafx {

// Starts (`start`) or stops the named effect event on every ship of every squadron of the group,
// in group order; squadrons without ships and ships without a render-model visual are passed over.
void StartStopEvent(ENTGroup& group, const char* event, bool start);

}  // namespace luafx
