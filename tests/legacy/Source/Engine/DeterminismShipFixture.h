// The legacy driver's ship fixture (mode "ships"): legacy ships of the program's frigate read from
// legacy/data, flying in squadrons whose least formations update them, under scripted damage to
// health and shields, disabled steering, healing and deaths fast and slow, with their debris, and
// their subsystems emptied, destroyed and fitted anew (DeterminismSubSystems.h).
#pragma once

#include <memory>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace ShipFixture {

// A run of the fixture; it cannot be saved yet (the universe's save keeps no formation).
std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

}  // namespace ShipFixture
