// Smooth motion of the orbit camera towards a goal placement, and the spring steps that the
// camera's controls share.
#pragma once

#include <cstdint>

#include "Source/Camera/CameraOrbitTarget.h"

// One step of a cubic spring of step size `step` from `pos` (with velocity `vel`) towards
// `target`; called repeatedly, it eases `pos` in.
void EvalCubic(float& pos, float& vel, float target, float step);

// One spring step of `pos` towards `goal`, tracked on a base-`base` logarithmic scale of the
// offset beyond the band of `threshold` around the goal. A step that would leave the value
// non-finite (an offset of exactly 0, a base or threshold that has no logarithm) leaves `pos` as
// it is and stops the motion.
void CubicLogUnsigned(float& pos, float& vel, float goal, float threshold, float step, float base);

class CameraInterpolation {
public:
    CameraInterpolation() = default;

    // Moves the camera one frame of `dt` seconds towards `goal`: orbit (the short way round) and
    // declination by angle springs, target and eye by logarithmic position springs; at least 1
    // and at most 64 spring steps. Velocities carry over between calls.
    void interpolate(CameraOrbitTarget& camera, const OrbitParameters& goal, float dt);
    // The spring steps of interpolate() from the camera's updated placement, ending with the
    // tracked target set (the camera is not updated after it).
    void track(CameraOrbitTarget& camera, const OrbitParameters& goal, float dt);
    // Reads the five values of this class from a camera tuning file; false when it cannot be
    // loaded. A missing or non-numeric key keeps its value and is reported.
    bool loadTuning(const char* file);

    float m_orbitVelocity = 0.0f;
    float m_declinationVelocity = 0.0f;
    vector3 m_targetVelocity;
    vector3 m_eyeVelocity;
    float cameraTrackingAngleSpeedUser = 0.1f;
    float cameraTrackingPositionSpeed = 0.02f;
    float cameraTrackingPositionThreshold = 0.2f;
    float cameraTrackingPositionBase = 2.0f;
    float cameraTrackingTimeSteps = 240.0f;
};

// Reads the float tuning values `keys` of a camera class (named `owner` in messages) from a Lua
// file into `fields`. False, with the warning "<owner> file '<file>' could not be open for
// loading.", when it does not load; a missing or non-numeric key keeps its field and is reported
// (with `keyCategory` as the warning's category).
bool LoadCameraTuningValues(const char* file, const char* owner, const char* const* keys, float* const* fields, int count,
                            uint32_t keyCategory);

// The whole part of `stepsPerSecond * dt`, at least 1 and at most 64: how many spring steps a
// frame runs.
int CameraSpringSteps(float stepsPerSecond, float dt);
// The orbit angle wrapped into [0, 360] by whole turns (-10 gives 350, -360 gives 360, 720
// gives 0, 360 stays 360).
float WrapOrbit(float orbit);
