// A weapon's shots a second from its cadence, as both editions' weapon types rate their damage:
// one a fire time, or, firing in bursts, the whole shots of a burst over the burst and its wait;
// 1 without a fire time.
#pragma once

#include <cmath>

inline float weaponShotsPerSecond(float fireTime, float burstFireTime, float burstWaitTime)
{
    if (fireTime > 0.00001f) {
        if (burstFireTime > 0.00001f)
            return std::floor(burstFireTime / fireTime) / (burstFireTime + burstWaitTime);
        return 1.0f / fireTime;
    }
    return 1.0f;
}
