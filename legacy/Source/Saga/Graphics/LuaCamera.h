// The mission scripts' camera library "luacamera" of this edition: 26 names, the twelve of
// LuaCameraLib.h and these fourteen. Groups are focused at their first squadron with ships, the
// letterbox stays up at a fixed aspect while the sensors view is shown, and "here" is the camera
// as it is. Unknown names are traced on "Camera" and the call does nothing.
#pragma once

#include "Source/Saga/Graphics/LuaCameraLib.h"

namespace luacamera {

// The aspect of the bars kept up when the script takes them out during the sensors view.
extern float smLetterboxAspect;

// A negative time is traced and nothing happens. At the group's first squadron with a ship: a
// distance not above 0 is traced and the camera focuses on that ship at once; else a timed focus
// at the distance on the lead ship.
void Camera_FocusEntGroupWithBuffer(const char* group, float distance, float buffer, float time);
// On: bars in, then further changes of them refused. Off: allowed again, then out, or, while the
// sensors view is shown, in at smLetterboxAspect.
void Camera_SetLetterboxState(bool on, float time);
// Whether the current focus is exactly the ship of one squadron of the group.
bool Camera_IsFocused(const char* group);

}  // namespace luacamera
