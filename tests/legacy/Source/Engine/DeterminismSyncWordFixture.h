// The legacy driver's sync-word fixture (mode "syncword"): squadrons of two players flying moves
// given on fixed ticks, one put to sleep and woken again, so that ships change places and lists. A
// "W" line per tick: the legacy minimal sync word, as the sync checker's level 1 gives it. It saves
// and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace SyncWordFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace SyncWordFixture
