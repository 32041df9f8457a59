/*
 * Moves an orbit camera towards a goal placement with cubic and logarithmic trackers, and supplies
 * the shared helpers for tuning values, step counts and orbit wrapping. track() divides a frame
 * into small steps that advance orbit, declination, target and eye in turn. The velocities live in
 * the object and carry the motion into the next frame.
 */
#include "Source/Camera/CameraInterpolation.h"

#include <cmath>

#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr uint32_t kWarnCamera = 0x43414D20;  // 'CAM '

}  // namespace

// For small t the velocity is pulled by the gap and damped by itself. From rest, with a gap of 1
// and t = 0.05, pos gains 0.00475 and vel becomes 0.185.
void EvalCubic(float& pos, float& vel, float target, float t)
{
    const float D = target - pos;
    const float A = vel - 2.0f * D;
    const float B = 2.0f * D - 3.0f * vel;
    // pos must be advanced first, because it needs the velocity from before this step.
    pos = pos + ((A * t + B) * t + vel) * t;
    vel = vel + (2.0f * B + 3.0f * A * t) * t;
}

// Runs the cubic on the logarithm of the distance, measured from a point one threshold away from
// the goal, so large gaps shrink by proportion. With pos 110, goal 0, threshold 10 and base 10, d
// is 100, L is 2 and G is 1.
void CubicLogUnsigned(float& pos, float& vel, float goal, float threshold, float t, float base)
{
    float d = pos - goal;
    float s1;
    if (pos > goal) {
        d = d - threshold;
        s1 = 1.0f;
    } else {
        d = d + threshold;
        s1 = -1.0f;
    }
    // s2 keeps the sign that the logarithm cannot hold, and s1 the side of the goal; both are
    // needed to turn the result back into a position.
    float s2 = 1.0f;
    if (d < 0.0f) {
        d = -d;
        s2 = -1.0f;
    }
    const float logBase = fmLog(base);
    const float L = fmLog(d) / logBase;
    const float G = fmLog(threshold) / logBase;
    const float D = G - L;
    const float A = vel - 2.0f * D;
    const float B = 2.0f * D - 3.0f * vel;
    const float next = L + ((A * t + B) * t + vel) * t;
    const float nextVel = vel + (2.0f * B + 3.0f * A * t) * t;
    const float nextPos = s1 * threshold + s2 * fmPow(base, next) + goal;
    // A result that is not finite is dropped: pos keeps its value and the motion restarts from
    // rest.
    if (!std::isfinite(nextPos) || !std::isfinite(nextVel)) {
        vel = 0.0f;
        return;
    }
    vel = nextVel;
    pos = nextPos;
}

bool LoadCameraTuningValues(const char* file, const char* owner, const char* const* keys, float* const* fields, int count,
                            uint32_t keyCategory)
{
    LuaConfig config("");
    if (file == nullptr || !config.LoadFile(file)) {
        dbWarningfAux(kWarnCamera, "%s file '%s' could not be open for loading.", owner, file != nullptr ? file : "");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // A key that fails is reported and the loop goes on, so the remaining values still load
        // and the result is true.
        if (!config.GetFloat(keys[i], *fields[i]))
            dbWarningfAux(keyCategory, "Error loading %s tuning value '%s' from '%s'.", owner, keys[i], file);
    }
    return true;
}

bool CameraInterpolation::loadTuning(const char* file)
{
    const char* const keys[] = {"cameraTrackingAngleSpeedUser", "cameraTrackingPositionSpeed",
                                "cameraTrackingPositionThreshold", "cameraTrackingPositionBase",
                                "cameraTrackingTimeSteps"};
    float* const fields[] = {&cameraTrackingAngleSpeedUser, &cameraTrackingPositionSpeed,
                             &cameraTrackingPositionThreshold, &cameraTrackingPositionBase, &cameraTrackingTimeSteps};
    return LoadCameraTuningValues(file, "CameraInterpolation", keys, fields, 5, kWarnCamera);
}

int CameraSpringSteps(float stepsPerSecond, float dt)
{
    // At 240 steps per second, a dt of 0.02 gives 4.8 and so 4 steps, a full second is capped at
    // 64, and NaN gives 1.
    const float steps = stepsPerSecond * dt;
    // Compared as floats first, so that a huge or non-finite product never reaches the integer.
    if (!(steps < 64.0f))
        return steps >= 64.0f ? 64 : 1;
    const int n = static_cast<int>(steps);
    return n < 1 ? 1 : n;
}

// Brings an angle into 0 to 360, both ends included: -30 gives 330, -400 gives 320, 725 gives 5,
// and 360 stays.
float WrapOrbit(float orbit)
{
    // std::trunc is the integer part without the range limit of an int.
    if (orbit < 0.0f)
        return orbit + 360.0f * std::trunc(orbit / -360.0f) + 360.0f;
    if (orbit > 360.0f)
        return orbit - 360.0f * std::trunc(orbit / 360.0f);
    return orbit;
}

void CameraInterpolation::track(CameraOrbitTarget& camera, const OrbitParameters& goal, float dt)
{
    const vector3 goalTarget = goal.target;
    const float goalOrbit = WrapOrbit(goal.orbit);
    const float goalDecl = goal.declination;
    const float goalDist = ClampDistance(goal.distance, camera.getMinDistance(), camera.getMaxDistance());
    const int n = CameraSpringSteps(cameraTrackingTimeSteps, dt);

    // Brings the camera up to date before its target and position are read.
    camera.update();
    vector3 target = camera.getTarget();
    vector3 eye = camera.getPosition();

    const float t = cameraTrackingAngleSpeedUser;
    for (int i = 0; i < n; ++i) {
        // The orbit takes the true cubic (B = 3D - 2v), which reaches the goal at t = 1.
        const float o = camera.getOrbit();
        // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20.
        float D = goalOrbit - o;
        if (D < -180.0f)
            D += 360.0f;
        else if (D > 180.0f)
            D -= 360.0f;
        const float v = m_orbitVelocity;
        const float A = v - 2.0f * D;
        const float B = 3.0f * D - 2.0f * v;
        float next = o + ((A * t + B) * t + v) * t;
        if (next < 0.0f)
            next += 360.0f;
        else if (next > 360.0f)
            next -= 360.0f;
        m_orbitVelocity = v + (2.0f * B + 3.0f * A * t) * t;
        camera.setOrbit(next);

        float declination = camera.getDeclination();
        EvalCubic(declination, m_declinationVelocity, goalDecl, t);
        camera.setDeclination(declination);

        for (int k = 0; k < 3; ++k) {
            CubicLogUnsigned(target[k], m_targetVelocity[k], goalTarget[k], cameraTrackingPositionThreshold,
                             cameraTrackingPositionSpeed, cameraTrackingPositionBase);
        }
        // Uses the target as just moved, while the goal eye is placed from the final target, at
        // the clamped distance along this direction.
        vector3 dir = eye - target;
        const float len = dir.length();
        dir = len > 0.0f ? dir / len : vector3(0.0f, 0.0f, 1.0f);
        const vector3 goalEye = goalTarget + dir * goalDist;
        for (int k = 0; k < 3; ++k) {
            CubicLogUnsigned(eye[k], m_eyeVelocity[k], goalEye[k], cameraTrackingPositionThreshold,
                             cameraTrackingPositionSpeed, cameraTrackingPositionBase);
        }
        // Only the distance between the two tracked points reaches the camera; the eye itself is
        // not stored.
        camera.setDistance((eye - target).length());
    }

    // The steps worked on a local copy, so the target is handed over once, after the last step.
    camera.setTarget(target);
}
