// The legacy driver's economy fixture (mode "economy"): harvesters latched to asteroids by the kit
// mining them until they are full or the asteroid is empty, a waiting harvester let go by an
// emptied asteroid, a salvage piece picked up and hauled to a drop-off ship and credited once its
// carrier docked, and dying ships spawning salvage. A "U" line per player, an "R" line per
// resource (as the current economy fixture prints them) and an "H" line per harvester. It saves and
// goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace EconomyFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace EconomyFixture
