// The tick fixture's allies trading squadrons of ships (DeterminismAllyTrades.cpp).
#pragma once

namespace AllyTrades {

// What the trades do on the period `tick`, before its ticks: the traders made early on, their
// squadrons handed between players as the receivers' unit caps allow, each ship steered towards
// its owner's mark. After a load the squadrons are filed with the owners their ships saved.
void play(int tick);
// The caps the trades count on (set by each period's play): after a load, over the unit-caps
// script the load ran, so that a save at once gives the loaded bytes.
void setCaps();

}  // namespace AllyTrades
