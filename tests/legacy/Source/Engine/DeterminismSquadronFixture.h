// The legacy driver's squadron fixture (mode "squadrons"): squadrons of legacy/data's fighters (the
// Lancer, three a squadron) and frigates (the Bastion) made by the object factory, their formations
// split, peeled and reformed, ships lost until a squadron is empty, a frigate retired, a squadron
// handed to an ally, squadrons spotted, orders given; a "Q" line per squadron and an "E" line per
// squadron event. It saves and goes on from a saved game (which saves the same bytes again), its
// periods after a load those of the run that was not saved.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace SquadronFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace SquadronFixture
