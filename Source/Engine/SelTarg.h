// A selection bracket on screen. Stand-in: the screen size is the radius over the distance to the
// primary camera (1 when the camera is at the centre); the in-game interface issue completes it.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class SelTarg {
public:
    void compute(const vector3& centre, float radius, const matrix3& orientation, int camera, float scale);

    vector3 m_centre;
    float m_screenSize = 0.0f;
};
