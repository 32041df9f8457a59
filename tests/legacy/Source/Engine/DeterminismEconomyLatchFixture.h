// The economy fixture's latching scenario: over legacy/data's Lancers and Bastions, a repair ship
// latched onto a damaged carrier until it is mended and the wait after full health is over, a
// capture ship boarding an enemy carrier until the capture is complete (its player has no unit
// caps left, so the carrier is disabled rather than taken), and a salvage ship towing a wrecked
// fighter to a depot carrier and docking with it. An "L" line per squadron per period.
#pragma once

#include <memory>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"
#include "tests/legacy/Source/Engine/DeterminismEconomyFixture.h"

namespace EconomyLatchFixture {

// The scenario, reading the game data through the listing the perturbation names.
std::unique_ptr<EconomyFixture::Scenario> scenario(const DriverProtocol::Perturbation& perturbation);

}  // namespace EconomyLatchFixture
