// The legacy driver's strike-group fixture (mode "strikegroups"): squadrons of legacy/data's
// Lancers and a Bastion formed into groups by orders on the data's catalogue ("Wedge", "Column"),
// the centre flying at the pace its members allow while they keep their stations, the group turned
// back (its tree mirrored), a member leaving and the group re-forming on its frame, a split and a
// bad formation id that forms nothing; a "C" line per group and a "G" line per member. It saves
// and goes on from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace StrikeGroupFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace StrikeGroupFixture
