// An event pointer's bracket: placed through the view's camera and picking target, never smaller
// than a least screen size, and drawn wider the nearer the sensors view's camera is zoomed in.
#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EventPointerRenderParts.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Mathlib/fastmath.h"

bool EventPointerRenderParts::bracketInView(const Ent& ent, float size, SelTarg& bracket)
{
    const vector3& centre = ent.getInterpolatedGeometricCenter();
    if (!Camera::m_primaryCam.frustum.insideFrustum(centre))
        return false;
    bracket.compute(centre, size, ent.getCoordSys(), 0, 1.0f);
    if (bracket.m_screenSize < 0.04f)
        bracket.m_screenSize = 0.04f;
    if (SensorsManager::isEnabled() && g_pCameraCommand != nullptr) {
        const float d = g_pCameraCommand->getDistance();
        const float low = g_pCameraCommand->getMinDistance();
        const float high = g_pCameraCommand->getMaxDistance();
        if (high != low)
            bracket.m_screenSize += 0.031f * fmSin(-1.5707964f * (d - low) / (high - low));
    }
    return true;
}
