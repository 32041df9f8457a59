// The legacy driver's environment fixture (mode "environment"): ships crossing two dust clouds that
// weapon hits charge, a damaging nebula group that fades out and dies, and frail ships dying in the
// charged clouds and spawning dust clouds of their own. "D" lines per dust cloud, "N" per nebula,
// "G" per group (the squadrons inside) and "H" per ship (health, hidden, marked), as the current
// edition's environment fixture prints them. It saves and goes on from a saved game.
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace EnvironmentFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The one line of the last refused load (empty when none).
const std::string& loadRefusal();

}  // namespace EnvironmentFixture
