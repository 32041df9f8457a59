// The legacy driver's cloak-and-field fixture (mode "cloakfield"): a cloaking ship running out and
// switched off, a defense field judging hostile and allied fire, losing its ship's ability and
// collapsing at its capacity, and three captures (handed over with unit caps left, only disabled
// without, only disabled however many caps are left), the capturers registered and latched through
// the capture manager's points. A "K" line per cloak and field ship, a "C" line per captured ship
// and an "E" line per status, capture and speech event the simulation made. It saves and goes on
// from a saved game (which saves the same bytes again).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace CloakFieldFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load: the file, where the load stood and why (empty when none).
const std::string& loadRefusal();

}  // namespace CloakFieldFixture
