// The legacy driver's level fixture (mode "level FILE"): any .level file played as the game task
// starts it, in a universe of two players over legacy/data's types: the level's presentation chunk
// and, for a new game, its world chunk; a game restored from a save runs only the presentation
// chunk, the saved objects standing for the rest. A "Q" line per squadron each tick.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace LevelFixture {

// The level file the fixture plays (a disk path), given before the run starts.
void setLevelFile(const std::string& path);

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace LevelFixture
