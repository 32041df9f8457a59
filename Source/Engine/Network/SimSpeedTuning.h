// How the speed controller is tuned: where its target starts and how far it may move, which
// samples starve it, how deep a stretch of samples must stay to lower it, how strongly a queue
// off target bends the period and the period's limits as multiples of UniverseUpdatePeriod.
// Each edition has its own; the controller's working is shared.
#pragma once

#include <cstdint>

namespace SimSpeedTuning {
constexpr int32_t kStartTarget = 8;
constexpr int32_t kMaxRaisableTarget = 14;
// A sample at or below this starves the queue.
constexpr int32_t kStarvedAtOrBelow = 2;
// Non-zero samples since the last change that a starving sample needs to raise the target.
constexpr int32_t kSamplesBeforeRaise = 6;
constexpr int32_t kSamplesPerWindow = 100;
// A window whose smallest sample is at least this lowers a target at least kLowerableTarget.
constexpr int32_t kLowerWhenMinimumAtLeast = 7;
constexpr int32_t kLowerableTarget = 6;
// The period grows by this fraction per missing frame, shrinks by this fraction per extra one.
constexpr float kSlowerPerFrame = 0.035f;
constexpr float kFasterPerFrame = 0.01f;
constexpr float kPeriodMin = 0.65f;
constexpr float kPeriodMax = 1.5f;
}  // namespace SimSpeedTuning
