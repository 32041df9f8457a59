// The legacy driver's navigation fixture (mode "navigation"): squadrons of legacy/data's fighters
// (the Lancer) jump through hyperspace on the universe's hyperspace manager: one arrives, one is
// stopped by an enemy Bastion's inhibitor on its path and drops out damaged, one leaves the map and
// is brought back, one jumps with no time and arrives at once, one loses its ships in transit. An
// "H" line per jump in progress, a "Q" line per squadron, an "E" line per hyperspace status
// event. It saves and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace NavigationFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace NavigationFixture
