// A camera. Stand-in of what the pointers and brackets read (the eye and a view test); the camera
// issue completes it.
#pragma once

#include "Source/Mathlib/vector3.h"

class Camera {
public:
    virtual ~Camera() = default;
    const vector3& getPosition() const { return m_position; }
    // Whether a point lies inside the view (stand-in: within the far distance of the eye).
    bool isPointInView(const vector3& point) const;

    vector3 m_position;
    float m_viewDistance = 1.0e9f;

    // The primary camera (never null).
    static Camera* m_primaryCam;
};
