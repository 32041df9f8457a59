// A timed move of one fog value to a target, which both editions' fog managers advance each frame.
#pragma once

#include <cstdint>

// The value an interpolator drives; anything else drives the start.
enum FogInterpParam : int32_t {
    FogStart = 0,
    FogEnd = 1,
    FogDensity = 2,
    FogRed = 3,
    FogGreen = 4,
    FogBlue = 5,
    FogAlpha = 6,
};

class FogInterpolator {
public:
    FogInterpolator(float* value, float duration, float rate) : m_value(value), m_duration(duration), m_rate(rate) {}
    // Advances by dt; false once the value has landed on its target (the interpolator ends).
    bool updateValue(float dt);

private:
    float* m_value;
    float m_elapsed = 0.0f;
    float m_duration;
    float m_rate;
};
