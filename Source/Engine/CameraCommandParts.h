// What the camera command's files share: its constants and small helpers (CameraCommand.cpp).
#pragma once

#include <cstdint>

#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"

class CameraOrbitTarget;
class CameraTuning;

namespace CameraCommandParts {

constexpr float kPi = 3.14159265f;
// The input's ids of the left and right mouse buttons (both editions').
constexpr int LMOUSE_BUTTON = 1;
constexpr int RMOUSE_BUTTON = 2;
// Temporary selections do not register with their objects.
constexpr SelectionFlagMask kTemporary = 2;

// The game's tuning, or the defaults when no tuning exists (a controller made outside a game).
const CameraTuning& Tuning();
// The unit vector, or (0, 0, 1) for a zero one.
vector3 UnitOr001(const vector3& v);
// The distance within the camera's limits.
float ClampedDistance(float distance, const CameraOrbitTarget& camera);
// Whether the timers that scripts wait on advanced in their last update.
bool ScriptTimersRan();
// Whether a mouse button (LMOUSE_BUTTON, RMOUSE_BUTTON) is down, in the edition's input
// (CameraCommand_input.cpp).
bool MouseButtonDown(int button);

}  // namespace CameraCommandParts
