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
    // The singleton, created when missing.
    static FogManager* i();
    // Creates it; true.
    static bool startup();
    static void shutdown();
    // Deletes it; false when there is none.
    static bool release();

    void setFogStart(float start) { m_start = start; }
    void setFogEnd(float end) { m_end = end; }
    void setFogDensity(float density) { m_density = density; }
    void setFogType(int type) { m_type = type; }
    void setFogColour(const vector4& colour) { m_colour = colour; }
    // Whether fog may be switched on; the previous setting.
    bool setFogCanActivate(bool can);
    // Switching on while fog may not be: false, nothing changes. Otherwise the previous state.
    bool setFogActive(bool active);
    // Appends an interpolator with rate (target - current) / duration. A duration of 0 or less
    // sets the target at once (no interpolator).
    void addInterpolator(FogInterpParam param, float duration, float target);
    // Advances every interpolator, first added first; finished ones are removed.
    void updateFog(float dt);
    // Writes "fogColor", "fogWindow" and "fogMode" as global shader values.
    void applyFog();

    // The values applyFog writes.
    vector4 fogColorValue() const;
    vector4 fogWindowValue() const;
    // (type, 0, 0, 0).
    vector4 fogModeValue() const;

    bool isActive() const { return m_active; }
    bool canActivate() const { return m_canActivate; }
    int type() const { return m_type; }
    float start() const { return m_start; }
    float end() const { return m_end; }
    float density() const { return m_density; }
    const vector4& colour() const { return m_colour; }
    size_t interpolatorCount() const { return m_interpolators.size(); }

    // The frame's calls, for tests.
    uint32_t m_updates = 0;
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
