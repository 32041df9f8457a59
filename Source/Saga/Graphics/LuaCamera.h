// The mission scripts' camera library "luacamera": focus the game camera on groups, volumes and the
// level's camera points, glide between camera points, ask whether the player turned, panned or
// focused the camera, and bring the letterbox bars of scripted sequences in and out. Everything
// goes through the game's camera controller (g_pCameraCommand; every function does nothing and
// answers 0 without one) and the main interface; unknown names are traced on "Camera".
//
// The view's: the camera and the interface are local presentation, so these functions answer
// differently on each peer and the simulation never reads what they change. One library object for
// the program, added by `EnsureRegistered` (the view's hooks call it when they are installed).
// Game thread only.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaCameraLib : public LuaLibrary {
public:
    static LuaCameraLib& instance();
    // Adds the library under "luacamera" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luacamera {

// The player's accumulated rotation is compared with degrees x 0.017453292 radians.
constexpr float kRadiansPerDegree = 0.017453292f;

// The second argument is read by nothing; the buffer is 0.
void Camera_FocusEntGroup(const char* group, bool unused, float distance, float time);
// The group's first ship: a timed focus at the distance when there is a focus to move from, else
// (a distance not above 0, traced) a focus on it at once.
void Camera_FocusEntGroupWithBuffer(const char* group, float distance, float buffer, float time);
void Camera_FocusVolume(const char* volume, bool unused, float distance, float time);
void Camera_FocusVolumeWithBuffer(const char* volume, float distance, float buffer, float time);
void Camera_FocusOnFleet();
void Camera_FocusCancel();
void Camera_FocusSave();
void Camera_FocusRestore();
// On: bars in, then further changes of them refused; off: allowed again, then bars out.
void Camera_SetLetterboxState(bool on, float time);
// The same with the game interface hidden first (on) or shown again first (off).
void Camera_SetLetterboxStateNoUI(bool on, float time);
void Camera_UseCameraPoint(const char* point);
void Camera_ResetRotated();
bool Camera_PlayerHasRotated(float degrees);
void Camera_ResetPanned();
// The accumulated pan is a squared distance: compared with distance x distance.
bool Camera_PlayerHasPanned(float distance);
// The interface's panning switch; its previous setting.
bool Camera_UsePanning(bool on);
void Camera_ResetFocused();
// Whether the focus history ever held the lead ship of a squadron of the group.
bool Camera_PlayerHasFocused(const char* group);
// Whether the camera looks at a ship of the group now.
bool Camera_IsFocused(const char* group);
float Camera_GetDistanceToEntGroup(const char* group);
void Camera_ZoomClose(bool in);
// "here" (any case) is the current focus's target and eye when the camera has a focus.
void Camera_Interpolate(const char* from, const char* to, float time);
float Camera_GetLastZoomAmount();
void Camera_AltFocus(const char* group, bool resetDistance);
void Camera_AltFocusWithVolume(const char* group, bool resetDistance, const char* volume);
void Camera_FocusVolumeKeepingEyePosition(const char* volume);
void Camera_AllowControl(bool on);
void Camera_CollapseOnTimeout(bool on);
void Camera_SetVerticalFOV(float degrees);

}  // namespace luacamera
