// The values a cloud, dust cloud or nebula hands to the billboard renderer: the roll of its
// picture, its spin rate and phase, and the wobble the tuning gives. The objects set them at
// spawn (the spin and phase from a display-only stream); only drawing reads them, so they never
// reach the simulation and are saved with full saves only.
#pragma once

struct BillboardRender {
    BillboardRender() = default;
    BillboardRender(float frequency, float amplitude) : wobbleFrequency(frequency), wobbleAmplitude(amplitude) {}

    // Radians.
    float roll = 0.0f;
    float spinRate = 0.0f;
    float phase = 0.0f;
    float wobbleFrequency = 0.0f;
    float wobbleAmplitude = 0.0f;
};
