// The simulation's rate: ten steps per second, each a tenth of a second. The step is a constant of
// its own, never worked out from the rate.
#pragma once

namespace UniverseRate {

constexpr float kStepsPerSecond = 10.0f;
constexpr float kStepSeconds = 0.1f;

}  // namespace UniverseRate
