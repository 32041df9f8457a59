// The legacy driver's visuals fixture (mode "visuals"): the scar fixture (DeterminismScarFixture.h)
// with the models' visuals run beside it after every period, as the view runs them: each awake
// ship keeps a visual (its alpha, additive highlight and scars updated with a camera), and every
// tenth period one ship's render-model events start an effect, an ambient sound and a game event
// (the event names two markers, one drawn by the shared name choice; the fixture's models carry
// none, so what starts sits at the ship). The lines on standard output are the scar fixture's, so a run with
// "noVisuals" on the command line must print the same; on standard error the run reports what the
// visuals did ("visuals: N updates, M events, K effects").
#pragma once

#include <memory>
#include <string>

#include "tests/Source/Engine/DeterminismDriverProtocol.h"

namespace VisualsFixture {

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load);

// The driver's "noVisuals": the fixture plays without running the visuals.
void setVisualsOff(bool off);

}  // namespace VisualsFixture
