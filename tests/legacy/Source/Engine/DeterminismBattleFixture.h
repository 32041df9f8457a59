// The legacy driver's battle fixture (mode "battle"): two fleets of legacy/data's Lancers and
// Bastions fight: ordered attacks, a kamikaze run, an attack move that turns to fight, a guarded
// carrier, a carrier destroyed under its attackers; an "A" line per squadron per period. It saves
// and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace BattleFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace BattleFixture
