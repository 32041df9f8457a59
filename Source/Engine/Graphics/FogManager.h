// The distance fog of the game view: whether fog may be and is on, its type, start, end, density
// and colour, and timed interpolations that move one of these values to a target. Mission scripts
// set it; the world frame advances the interpolations after the camera step and, at the start of
// each 3D frame, asks for fog (granted only while scripts allow it) and writes the shader values
// "fogColor" (red, green, blue, and alpha only while fog is on with a type above 0, else 0) and
// "fogWindow" (start, 0, end, density), with "fogMode" (the type in x) telling the shaders how
// the fog thickens: linearly from start to end, or as 1 − e^(−density × d) (exponential) or
// 1 − e^(−(density × d)²) (squared exponential) of the distance d.
//
// The manager lives for the application run (not reset between games). Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Graphics/FogInterpolator.h"
#include "Source/Mathlib/vector4.h"

// 0 no fog, 1 linear, 2 exponential, 3 squared exponential.
enum FogType : int32_t { FogNone = 0, FogLinear = 1, FogExp = 2, FogExp2 = 3 };

class FogManager {
public:
#include "Source/Engine/Graphics/FogManager_common.inl"

    void setFogType(int type) { m_type = type; }
    // Writes "fogColor", "fogWindow" and "fogMode" as global shader values.
    void applyFog();

    // The values applyFog writes.
    vector4 fogColorValue() const;
    vector4 fogWindowValue() const;
    // (type, 0, 0, 0).
    vector4 fogModeValue() const;

    int type() const { return m_type; }

    // The frame's applications, for tests.
    uint32_t m_applies = 0;

private:
    float* valueOf(FogInterpParam param);

    bool m_active = false;
    bool m_canActivate = false;
    int32_t m_type = FogNone;
    float m_density = 1.0f;
    float m_start = 0.0f;
    float m_end = 1.0f;
    vector4 m_colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    std::vector<FogInterpolator> m_interpolators;
};

// The application's start-up entry's halves.
bool fogManagerStartup();
bool fogManagerShutdown();
