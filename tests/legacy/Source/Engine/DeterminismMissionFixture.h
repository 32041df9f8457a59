// The legacy driver's mission fixture (mode "mission"): legacy/data's demo mission on a fixture
// level (two squadrons of the program's fighters flying past the sphere "Beacon") at ten ticks a
// second: its interval rule, its three-block briefing, its key pressed once, its pings and
// subtitles; the universe slowed down for a while, so that the game task steps the script. A "Q"
// line per squadron, an "S" line per period with the script's counters and play list, an "R" line
// per rule, an "A" line per line the script said. It saves and goes on from a saved game (which
// saves the same bytes again); no game is saved while the script's cinematic plays.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace MissionFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace MissionFixture
