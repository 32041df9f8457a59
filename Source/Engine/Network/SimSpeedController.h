// Keeps the number of frames ready to run near a target by stretching or shortening the period of
// the game-session task: too few frames slow the simulation down, too many speed it up. Repeated
// starvation raises the target, a long stretch of deep queues lowers it. Owned by the lock-step
// network, fed once per network task period. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Network/SimSpeedTuning.h"

class Task;

// The game-session task's period limits, set when a controller is constructed: the tuning's
// multiples of UniverseUpdatePeriod.
extern float PERIOD_MIN;
extern float PERIOD_MAX;

class SimSpeedController {
public:
    SimSpeedController();

    // Updates the target from one sample of frames available.
    void CalculateTargetQueueSize(int32_t framesAvailable);
    // The target update, then the new period of the game-session task (GameObj's task, or the
    // task given). The ping does not take part.
    void Update(int32_t framesAvailable, int32_t highestPing);
    void Update(int32_t framesAvailable, int32_t highestPing, Task& gameTask);

    int32_t getTargetQueueSize() const { return m_targetQueueSize; }
    int32_t getSamples() const { return m_samples; }
    int32_t getMinimum() const { return m_minimum; }
    int32_t getMaximum() const { return m_maximum; }

private:
    void ResetStatistics();

    int32_t m_targetQueueSize = SimSpeedTuning::kStartTarget;
    int32_t m_samples = 0;
    int32_t m_minimum = 2147483647;
    int32_t m_maximum = 0;
};
