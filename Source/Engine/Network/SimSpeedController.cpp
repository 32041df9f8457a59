/*
 * Each sample of available frames first adjusts the target queue size, then bends the task's
 * period to bring the queue towards it. The sample count, minimum and maximum describe the current
 * window and are reset together. A controller must be constructed before updating, because the
 * constructor fills the limits that clamp the period.
 */
#include "Source/Engine/Network/SimSpeedController.h"

#include <algorithm>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/Universe.h"

float PERIOD_MIN = 0.0f;
float PERIOD_MAX = 0.0f;

SimSpeedController::SimSpeedController()
{
    PERIOD_MIN = SimSpeedTuning::kPeriodMin * UniverseUpdatePeriod;
    PERIOD_MAX = SimSpeedTuning::kPeriodMax * UniverseUpdatePeriod;
}

void SimSpeedController::ResetStatistics()
{
    m_samples = 0;
    // The largest int32_t, so the first sample replaces it.
    m_minimum = 2147483647;
    m_maximum = 0;
}

void SimSpeedController::CalculateTargetQueueSize(int32_t framesAvailable)
{
    if (framesAvailable <= SimSpeedTuning::kStarvedAtOrBelow) {
        // Starved: raise the target only after enough comfortable samples since the last change,
        // so one hiccup does not ratchet it up.
        if (m_samples >= SimSpeedTuning::kSamplesBeforeRaise) {
            // A target of 14 still passes, so the highest reachable is 15.
            if (m_targetQueueSize <= SimSpeedTuning::kMaxRaisableTarget)
                ++m_targetQueueSize;
            ResetStatistics();
        }
        return;
    }
    ++m_samples;
    m_minimum = std::min(m_minimum, framesAvailable);
    m_maximum = std::max(m_maximum, framesAvailable);
    if (m_samples == SimSpeedTuning::kSamplesPerWindow) {
        // A target of 6 still passes, so this lowers it no further than 5.
        if (m_minimum >= SimSpeedTuning::kLowerWhenMinimumAtLeast && m_targetQueueSize >= SimSpeedTuning::kLowerableTarget)
            --m_targetQueueSize;
        ResetStatistics();
    }
}

void SimSpeedController::Update(int32_t framesAvailable, int32_t highestPing)
{
    if (GameObj* game = GameObj::Instance())
        Update(framesAvailable, highestPing, *game);
    else
        CalculateTargetQueueSize(framesAvailable);
}

void SimSpeedController::Update(int32_t framesAvailable, int32_t, Task& gameTask)
{
    CalculateTargetQueueSize(framesAvailable);
    const float current = gameTask.getPeriod();
    const int32_t target = m_targetQueueSize;
    // With a target of 8, 4 frames give 1.14 times the current period and 10 frames give 0.97.
    float wanted;
    if (target > framesAvailable)
        wanted = (1.0f + SimSpeedTuning::kSlowerPerFrame * static_cast<float>(target - framesAvailable)) * current;
    else if (target < framesAvailable)
        wanted = (1.0f + SimSpeedTuning::kFasterPerFrame * static_cast<float>(target - framesAvailable - 1)) * current;
    else
        wanted = UniverseUpdatePeriod;
    // Slowing down covers a quarter of the way per update, speeding up half.
    float period = wanted > current ? 0.75f * current + 0.25f * wanted : 0.5f * current + 0.5f * wanted;
    if (period < PERIOD_MIN)
        period = PERIOD_MIN;
    if (period > PERIOD_MAX)
        period = PERIOD_MAX;
    gameTask.setPeriod(period);
}
