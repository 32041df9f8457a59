#include "Source/Engine/NIS/MotionCamera.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Mathlib/fastmath.h"

namespace {

matrix3 lookFrame(const vector3& eye, const vector3& target)
{
    vector3 d = target - eye;
    if (d.lengthSquared() > 0.0f) {
        d.normalize();
    } else {
        d = vector3(0.0f, 0.0f, 1.0f);
    }
    matrix3 m;
    physCreateCoordSysFromHeading(m, d);
    return m;
}

}  // namespace

void MotionCamera::setEye(MotionFollower* eye)
{
    if (!eye) return;
    m_eye = eye;
    eye->setType(EntType::Volume, "MotionCamera::eye", 0);
}

void MotionCamera::setTarget(MotionFollower* target)
{
    if (!target) return;
    m_target = target;
    target->setType(EntType::Volume, "MotionCamera::target", 0);
}

void MotionCamera::setFocalLength(float focal, float aperture, float third)
{
    m_focalLength = focal;
    m_aperture = aperture;
    m_thirdLens = third;
}

float MotionCamera::getVerticalFOV() const
{
    return fmATan((2.0f * m_aperture) / (2.0f * m_focalLength)) * 57.2957763671875f * 1.2375f;
}

void MotionCamera::renderTimeUpdate(float, float t)
{
    if (m_focalCurve) m_focalLength = m_focalCurve->evaluate(t);
}

void MotionCamera::getEyePosition(vector3& out) const
{
    if (m_eye) out = m_eye->getEntPosition();
}

void MotionCamera::getEyeInterpolPosition(vector3& out) const
{
    if (m_eye) out = m_eye->getEntInterpolPosition();
}

void MotionCamera::getEyeCoordSys(matrix3& out) const
{
    if (!m_eye) return;
    if (!m_target) {
        if (Ent* ent = m_eye->getEnt()) out = ent->getCoordSys();
        return;
    }
    out = lookFrame(m_eye->getEntPosition(), m_target->getEntPosition());
}

void MotionCamera::getEyeInterpolCoordSys(matrix3& out) const
{
    if (!m_eye) return;
    if (!m_target) {
        out = m_eye->getEntInterpolCoordSys();
        return;
    }
    out = lookFrame(m_eye->getEntInterpolPosition(), m_target->getEntInterpolPosition());
}

bool MotionCamera::getTargetInterpolPosition(vector3& out) const
{
    if (!m_target) return false;
    out = m_target->getEntInterpolPosition();
    return true;
}
