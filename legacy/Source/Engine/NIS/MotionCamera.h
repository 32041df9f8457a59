// A cinematic's camera: an eye follower, an optional target follower, the lens values and the
// focal length's curve. This edition's camera has no depth-of-field fade and draws nothing.
#pragma once

#include <string>

#include "Source/Engine/NIS/MotionFollower.h"

class MotionCamera {
public:
    MotionCamera() = default;
    ~MotionCamera() = default;
    MotionCamera(const MotionCamera&) = delete;
    MotionCamera& operator=(const MotionCamera&) = delete;

    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // A null follower changes nothing; the follower becomes a point carrying the eye (the target).
    void setTarget(MotionFollower* target);
    void setEye(MotionFollower* eye);
    MotionFollower* getTarget() const { return m_target; }
    MotionFollower* getEye() const { return m_eye; }
    void setFocalLength(float focal, float aperture, float third)
    {
        m_focalLength = focal;
        m_aperture = aperture;
        m_thirdLens = third;
    }
    float getFocalLength() const { return m_focalLength; }
    float getAperture() const { return m_aperture; }
    float getThirdLens() const { return m_thirdLens; }
    void setFocalLengthCurve(SharedAnimCurve curve) { m_focalCurve = std::move(curve); }
    AnimCurve* getFocalLengthCurve() const { return m_focalCurve.get(); }
    // Degrees, from the aperture and the focal length.
    float getVerticalFOV() const;
    // The focal length follows its curve at t.
    void renderTimeUpdate(float dt, float t);

    // The eye's place and the frame that looks at the target (the eye's own without one).
    void getEyePosition(vector3& out) const;
    void getEyeCoordSys(matrix3& out) const;
    void getEyeInterpolPosition(vector3& out) const;
    void getEyeInterpolCoordSys(matrix3& out) const;
    bool getTargetInterpolPosition(vector3& out) const;

private:
    std::string m_name;
    MotionFollower* m_eye = nullptr;
    MotionFollower* m_target = nullptr;
    float m_focalLength = 10.0f;
    float m_aperture = 0.0f;
    float m_thirdLens = 0.0f;
    SharedAnimCurve m_focalCurve;
};
