// Kochanek-Bartels key-frame channels (tension, continuity, bias per key), as the first game's
// cinematics store their object and camera paths: one channel per value over a shared list of key
// times. A channel keeps its own time and current key; asking for an earlier time restarts it.
#pragma once

#include <cstdint>

struct tcb {
    float tension;
    float continuity;
    float bias;
};

struct splinecurve {
    float time = 0.0f;
    int32_t index = 1;
    int32_t count = 0;
    const float* values = nullptr;  // not owned
    const float* times = nullptr;   // not owned, increasing
    const tcb* shape = nullptr;     // not owned
};

// What a channel returns once its time has passed the last key it can evaluate.
constexpr float kSplineEnded = 3.4028235e38f;

void bsCurveStartPrealloced(splinecurve* curve, int32_t count, const float* values, const float* times,
                            const tcb* shape);
// Advances the channel by dt and returns its value, or kSplineEnded.
float bsCurveUpdate(splinecurve* curve, float dt);
// The value at the absolute time t.
float bsCurveEvaluate(splinecurve* curve, float t);
