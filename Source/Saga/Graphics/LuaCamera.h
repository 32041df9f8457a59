// The mission scripts' camera library "luacamera": focus the game camera on groups, volumes and the
// level's camera points, glide between camera points, ask whether the player turned, panned or
// focused the camera, and bring the letterbox bars of scripted sequences in and out. Everything
// goes through the game's camera controller and the main interface; unknown names are traced on
// "Camera". This edition's functions; the shared ones are in LuaCameraLib.h.
#pragma once

#include "Source/Saga/Graphics/LuaCameraLib.h"

namespace luacamera {

// The second argument is read by nothing; the buffer is 0.
void Camera_FocusEntGroup(const char* group, bool unused, float distance, float time);
// The group's first ship: a timed focus at the distance when there is a focus to move from, else
// (a distance not above 0, traced) a focus on it at once.
void Camera_FocusEntGroupWithBuffer(const char* group, float distance, float buffer, float time);
void Camera_FocusVolume(const char* volume, bool unused, float distance, float time);
void Camera_FocusVolumeWithBuffer(const char* volume, float distance, float buffer, float time);
void Camera_FocusOnFleet();
// On: bars in, then further changes of them refused; off: allowed again, then bars out.
void Camera_SetLetterboxState(bool on, float time);
// The same with the game interface hidden first (on) or shown again first (off).
void Camera_SetLetterboxStateNoUI(bool on, float time);
void Camera_UseCameraPoint(const char* point);
// Whether the focus history ever held the lead ship of a squadron of the group.
bool Camera_PlayerHasFocused(const char* group);
// Whether the camera looks at a ship of the group now.
bool Camera_IsFocused(const char* group);
float Camera_GetDistanceToEntGroup(const char* group);
// "here" (any case) is the current focus's target and eye when the camera has a focus.
void Camera_Interpolate(const char* from, const char* to, float time);
void Camera_AltFocus(const char* group, bool resetDistance);
void Camera_AltFocusWithVolume(const char* group, bool resetDistance, const char* volume);
void Camera_FocusVolumeKeepingEyePosition(const char* volume);
void Camera_CollapseOnTimeout(bool on);
void Camera_SetVerticalFOV(float degrees);

}  // namespace luacamera
