// How this edition's speed controller is tuned: a small target that starts at 3 and stays within
// 2 to 15, raised by an empty queue and lowered after a window that never fell below 3, gentler
// period changes and limits of 0.8 and 1.333 times UniverseUpdatePeriod.
#pragma once

#include <cstdint>

namespace SimSpeedTuning {
constexpr int32_t kStartTarget = 3;
constexpr int32_t kMaxRaisableTarget = 14;
// Only an empty queue starves.
constexpr int32_t kStarvedAtOrBelow = 0;
constexpr int32_t kSamplesBeforeRaise = 6;
constexpr int32_t kSamplesPerWindow = 100;
constexpr int32_t kLowerWhenMinimumAtLeast = 3;
constexpr int32_t kLowerableTarget = 3;
constexpr float kSlowerPerFrame = 0.02f;
constexpr float kFasterPerFrame = 0.005f;
constexpr float kPeriodMin = 0.8f;
constexpr float kPeriodMax = 1.333f;
}  // namespace SimSpeedTuning
