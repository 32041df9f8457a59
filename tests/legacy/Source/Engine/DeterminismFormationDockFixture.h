// The legacy driver's formation-dock fixture (mode "formationdock"): legacy/data's Lancers docking
// with a Bastion along a plain path, a path that keeps them latched on the hull and an animated
// path, launching along its launch path, latching onto it from above, and two squadrons moving as
// a strike group; a "D" line per squadron per period. It saves
// and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace FormationDockFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace FormationDockFixture
