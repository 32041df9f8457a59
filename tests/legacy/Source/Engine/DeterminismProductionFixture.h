// The legacy driver's production fixture (mode "production"): two players' yards build skiffs and
// cutters past their unit caps through build orders on fixed frames, a paused kind, a cancelled job
// and one moved to the top, a research order and squadrons handed over to the other player. A "P"
// line per player (its account, raw, alive, the squadrons it counts against each cap) and a "J" line
// per yard (its jobs: id, cost left, raw, and "c" while capped; the paused kinds). It saves and goes
// on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace ProductionFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace ProductionFixture
