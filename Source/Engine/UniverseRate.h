// The simulation's rate: its steps per second and the length of one step. Every period the
// simulation counts in (the game task's period, the universe's time step, the computer players' and
// mission scripts' steps) is this step.
#pragma once

namespace UniverseRate {

constexpr float kStepsPerSecond = 20.0f;
constexpr float kStepSeconds = 1.0f / kStepsPerSecond;

}  // namespace UniverseRate
