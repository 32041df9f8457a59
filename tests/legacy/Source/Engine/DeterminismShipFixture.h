// The legacy driver's ship fixture (mode "ships"): legacy ships of a frigate type read from its
// definition, flying in squadrons whose least formations update them, under scripted damage to
// health and shields, disabled steering, healing and deaths fast and slow, with their debris.
#pragma once

#include <memory>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace ShipFixture {

// A run of the fixture; it cannot be saved yet (the legacy save registry makes no ship).
std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

}  // namespace ShipFixture
