// The legacy driver's cinematic fixture (mode "cinematic"): a cinematic written by the cinematic
// tool, loaded and started at an origin off the centre, moves a ship it creates (on key-framed
// curves under a leader riding a cubic NURBS path), a camera's eye and target and an effect
// point on the tick, beside a squadron flying a move order; the cinematic stops after its length
// and its ship dies. After each "T" line: "C <tick> <x> <y> <z>", the cinematic ship's place (or
// "C <tick> gone").
#pragma once

#include <memory>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace CinematicFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);
// Mode "cinematicplay": the same cinematic played by the manager with an event script (the hero
// kept at the end and moving on, the world paused a while, a skip on tick 12, the way out ending
// it on a tick); the hook seed adds 0 to 5 frame steps a tick. After each "T" line: "P <tick>
// playing|over <time> <x> <y> <z> skip=<0|1> end=<tick> kept=<0|1>
// command=<type>" of the hero's ship.
std::unique_ptr<DriverProtocol::Run> startPlay(const DriverProtocol::Perturbation& perturbation,
                                               const DriverProtocol::Load& load);

}  // namespace CinematicFixture
