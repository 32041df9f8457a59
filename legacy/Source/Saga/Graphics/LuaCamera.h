// The mission scripts' camera library "luacamera" of this edition: 26 names, the twelve of
// LuaCameraLib.h and these fourteen. Groups are focused at their first squadron with ships, the
// letterbox stays up at a fixed aspect while the sensors view is shown, and "here" is the camera
// as it is. Unknown names are traced on "Camera" and the call does nothing.
#pragma once

#include "Source/Saga/Graphics/LuaCameraLib.h"

namespace luacamera {

// The aspect of the bars kept up when the script takes them out during the sensors view.
extern float smLetterboxAspect;

// The flag is read by nothing; the buffer is 0.
void Camera_FocusEntGroup(const char* group, bool unused, float distance, float time);
// A negative time is traced and nothing happens. At the group's first squadron with a ship: a
// distance not above 0 is traced and the camera focuses on that ship at once; else a timed focus
// at the distance on the lead ship.
void Camera_FocusEntGroupWithBuffer(const char* group, float distance, float buffer, float time);
// Traced as obsolete, then the buffered form with buffer 0.
void Camera_FocusVolume(const char* volume, bool unused, float distance, float time);
void Camera_FocusVolumeWithBuffer(const char* volume, float distance, float buffer, float time);
// On: bars in, then further changes of them refused. Off: allowed again, then out, or, while the
// sensors view is shown, in at smLetterboxAspect.
void Camera_SetLetterboxState(bool on, float time);
// The same with the game interface hidden first (on) or shown again first (off).
void Camera_SetLetterboxStateNoUI(bool on, float time);
// An unknown point does nothing, silently.
void Camera_UseCameraPoint(const char* point);
// Whether the focus history ever held the lead ship of a squadron of the group.
bool Camera_PlayerHasFocused(const char* group);
// Whether the current focus is exactly the ship of one squadron of the group.
bool Camera_IsFocused(const char* group);
float Camera_GetDistanceToEntGroup(const char* group);
// "here" (any case) is the camera's current target and eye; an unknown point does nothing.
void Camera_Interpolate(const char* from, const char* to, float time);
void Camera_AltFocus(const char* group, bool flag);
void Camera_AltFocusWithVolume(const char* group, bool flag, const char* volume);
void Camera_FocusVolumeKeepingEyePosition(const char* volume);

}  // namespace luacamera
