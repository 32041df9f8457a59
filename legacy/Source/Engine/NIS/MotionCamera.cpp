/*
 * Answers a cinematic camera's place, frame and field of view from its eye and target followers,
 * which it points to but does not delete. The field of view is worked out on each request, so it
 * follows the focal length that renderTimeUpdate last took from the curve.
 */
#include "Source/Engine/NIS/MotionCamera.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/NIS/MotionFollowerServices.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"

void MotionCamera::setEye(MotionFollower* eye) { nisCameraPoint(m_eye, eye, "MotionCamera::eye"); }

void MotionCamera::setTarget(MotionFollower* target) { nisCameraPoint(m_target, target, "MotionCamera::target"); }

float MotionCamera::getVerticalFOV() const { return nisVerticalFOV(m_aperture, m_focalLength); }

void MotionCamera::renderTimeUpdate(float, float t)
{
    // Without a curve the value given to setFocalLength stays.
    if (m_focalCurve) m_focalLength = m_focalCurve->evaluate(t);
}

void MotionCamera::getEyePosition(vector3& out) const
{
    // With no eye, out keeps what the caller put in it, so it should be initialised first.
    if (m_eye) out = m_eye->getEntPosition();
}

void MotionCamera::getEyeInterpolPosition(vector3& out) const
{
    if (m_eye) out = m_eye->getEntInterpolPosition();
}

void MotionCamera::getEyeCoordSys(matrix3& out) const { nisEyeFrame(m_eye, m_target, false, out); }

void MotionCamera::getEyeInterpolCoordSys(matrix3& out) const { nisEyeFrame(m_eye, m_target, true, out); }

bool MotionCamera::getTargetInterpolPosition(vector3& out) const
{
    if (!m_target) return false;
    out = m_target->getEntInterpolPosition();
    return true;
}
