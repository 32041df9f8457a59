// The legacy driver's mouse fixture (modes "mouse SCRIPT" and "mouseorders RUN"): legacy/data's
// fighters and an enemy frigate group commanded by a recorded mouse script, played as a person's
// hand gives it: the cursor put through the system input, the buttons and keys as the game
// window's messages through the system input into the legacy input's keys, the region tree walked
// every frame into the main game region's process function, which hands the events to the
// interface's facade; the game's key bindings on that region; a game camera over the fleet and the
// viewer's render lists, each frame's selection targets, mouse-over and band box. The orders the
// interface sends travel through the local network.
//
// Each tick prints, after the "T" line: an "I" line per order the interface sent ("I tick type
// player bytes", the order's encoding in hexadecimal), an "O" line per order the tick executed, an
// "X" line with the interface's state, command mode and selection size and the game camera's
// axis, and a "Q" line per squadron. Under the hook perturbation the hand also wanders between the script's events
// (hovering over ships and space through the same input, a second game camera looking elsewhere
// for a frame) while no button is held and no order is being placed: none of it may reach the
// orders or the simulation.
//
// "mouseorders RUN" plays the same world without any interface or input: the "I" lines of an
// earlier run's output are decoded and sent at their ticks, so its lines must be the scripted
// run's but for the "X" lines.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace MouseFixture {

// The mouse script (mode "mouse") or the earlier run's output (mode "mouseorders"), given before
// the run starts.
void setScriptFile(const std::string& path);
void setOrdersFile(const std::string& path);

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);
std::unique_ptr<DriverProtocol::Run> startOrders(const DriverProtocol::Perturbation& perturbation,
                                                 const DriverProtocol::Load& load);

}  // namespace MouseFixture
