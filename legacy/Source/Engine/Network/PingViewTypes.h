// What this edition's ping view works with: every update and draw is given the camera it works
// for; a sphere's projection on that camera's screen; the main interface's drawing hooks.
#pragma once

#include <cstdint>

#include "Source/Engine/Network/PingInterfaceHooks.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class Ent;
class Selection;
struct PingProjection;

// Where a sphere lands on the camera's screen (PingProjection, in units 0 to 1 from the bottom
// left); false when it is not on screen.
bool PingCameraProjection(const Camera* camera, const vector3& centre, float radius, PingProjection& out);
