// The legacy driver's carrier fixture (mode "carrier"): legacy/data's Lancers docking with a
// Bastion along a plain path (one squadron queued behind another), a latch path and an animated
// path, one docking with a second Bastion under way, a squadron made inside the hold, and the
// hold launching what docked, out to the parade round the carrier; a "K" line per squadron per
// period. It saves and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace CarrierFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace CarrierFixture
