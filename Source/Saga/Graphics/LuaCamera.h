// The mission scripts' camera library "luacamera": focus the game camera on groups, volumes and the
// level's camera points, glide between camera points, ask whether the player turned, panned or
// focused the camera, and bring the letterbox bars of scripted sequences in and out. Everything
// goes through the game's camera controller and the main interface; unknown names are traced on
// "Camera". This edition's functions; the shared ones are in LuaCameraLib.h.
#pragma once

#include "Source/Saga/Graphics/LuaCameraLib.h"

namespace luacamera {

// The group's first ship: a timed focus at the distance when there is a focus to move from, else
// (a distance not above 0, traced) a focus on it at once.
void Camera_FocusEntGroupWithBuffer(const char* group, float distance, float buffer, float time);
void Camera_FocusOnFleet();
// On: bars in, then further changes of them refused; off: allowed again, then bars out.
void Camera_SetLetterboxState(bool on, float time);
// Whether the camera looks at a ship of the group now.
bool Camera_IsFocused(const char* group);
void Camera_CollapseOnTimeout(bool on);
void Camera_SetVerticalFOV(float degrees);

}  // namespace luacamera
