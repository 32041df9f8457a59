// What this edition's ping view works with: every update and draw is given the camera it works
// for; a sphere's projection on that camera's screen; the main interface's drawing hooks.
#pragma once

#include <cstdint>

#include "Source/Engine/Network/PingInterfaceHooks.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class Ent;
class Selection;

// Where a sphere lands on a camera's screen: its rectangle (x0, y0, x1, y1) in units 0 to 1 from
// the bottom left, centre, screen radius and depth; false when it is not on screen.
struct PingProjection {
    float rect[4] = {};
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    float depth = 0.0f;
};

bool PingCameraProjection(const Camera* camera, const vector3& centre, float radius, PingProjection& out);
