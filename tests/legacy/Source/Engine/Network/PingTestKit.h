// What the legacy ping tests share: a camera looking straight down on the plane y = 0 from a
// height, and the ping clock set by the render interpolator's time.
#pragma once

#include "Source/Camera/Camera.h"
#include "Source/Engine/Interpolation.h"

namespace PingKit {

// Above the origin at `height`, looking down -y with +x to the right and -z up the screen.
class TopDownCamera : public Camera {
public:
    TopDownCamera(float height, float aspect)
    {
        m_view = matrix4::ident;
        m_view.m[5] = 0.0f;
        m_view.m[6] = 1.0f;
        m_view.m[9] = -1.0f;
        m_view.m[10] = 0.0f;
        m_view.m[14] = -height;
        m_viewRotation = m_view;
        m_viewRotation.m[14] = 0.0f;
        setVerticalFOV(60.0f);
        setAspectRatio(aspect);
        setNearClip(10.0f);
        setFarClip(100000.0f);
        update();
    }
};

inline void SetPingTime(float seconds)
{
    Interpolator::m_oldTime = seconds;
    Interpolator::m_renderTime = 0.0f;
}

}  // namespace PingKit
