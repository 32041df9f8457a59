// The legacy driver's ship fixture (mode "ships"): legacy ships of the program's frigate read from
// legacy/data, flying in squadrons whose least formations update them, under scripted damage to
// health and shields, disabled steering, healing and deaths fast and slow, with their debris, and
// their subsystems emptied, destroyed and fitted anew (DeterminismSubSystems.h).
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace ShipFixture {

// A run of the fixture, new or from a saved game of it.
std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);
// Why the last load of a saved game was refused (empty when none was).
const std::string& loadRefusal();

}  // namespace ShipFixture
