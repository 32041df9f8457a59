// The legacy driver's latching scenario (mode "latching"): over legacy/data's Lancers and Bastions,
// a repair ship latched onto a damaged carrier until it is mended and the wait after full health
// is over, a capture ship boarding an enemy carrier until it changes hands, and a salvage ship
// towing a wrecked fighter to a depot carrier and docking with it. An "L" line per squadron per
// period. It saves and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace EconomyLatchFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace EconomyLatchFixture
