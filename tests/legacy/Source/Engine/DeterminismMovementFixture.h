// The legacy driver's movement fixture (mode "movement"): a dozen squadrons of legacy/data's
// fighters in several formations, given moves (with a heading, through a point passed first),
// moves to objects (a squadron of its own side, a moving enemy), waypoint paths (forward with a
// final command, looped, backward, an attack move that halts under fire and resumes) and idles,
// all through the squadrons' order functions; an "M" line per squadron and an "E" line per command
// event. It saves and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace MovementFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace MovementFixture
