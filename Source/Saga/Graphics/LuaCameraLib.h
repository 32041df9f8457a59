// The object of the mission scripts' camera library "luacamera", the lookups its files share and
// the functions both editions bind. Each edition's LuaCamera.h declares the rest and its
// LuaCamera.cpp binds the names (LuaCamera_library.cpp holds what is shared).
//
// The view's: the camera and the interface are local presentation, so these functions answer
// differently on each peer and the simulation never reads what they change. One library object for
// the program, added by `EnsureRegistered` (the view's hooks call it when they are installed).
// Game thread only; every function does nothing and answers 0 without the game's camera controller.
#pragma once

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// The camera library's name in the library manager.
#define LUALIB_CAMERA "luacamera"

class CameraCommand;
class ENTGroup;
class MainUI;
class Selection;
class Volume;
struct FocusPoint;

class LuaCameraLib : public LuaLibrary {
public:
    static LuaCameraLib& instance();
    // Adds the library under "luacamera" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luacamera {

// Unknown names are traced on this channel.
constexpr const char* kCameraChannel = "Camera";
// The player's accumulated rotation is compared with degrees x 0.017453292 radians.
constexpr float kRadiansPerDegree = 0.017453292f;

// "" for a missing text.
const char* CameraText(const char* s);
// g_pCameraCommand.
CameraCommand* Controller();
// The group of exactly that name; a missing one traced as "<caller>: could not find entgroup".
const ENTGroup* CameraGroup(const char* caller, const char* name);
// A volume of any kind by name, or null.
Volume* CameraVolume(const char* name);
// The level's first camera point of exactly that name, or null.
const FocusPoint* CameraPoint(const char* name);
// The interface a game made; none is made for the bars.
MainUI* CameraInterface();
// The volume of a buffered focus, or null with "could not find volume" or, for a negative time,
// "Invalid Time value" traced.
Volume* BufferedFocusVolume(const char* name, float time);

// Each edition's: the letterbox bars in (then held) or out; whether "here" is the camera as it is
// (rather than only when it has a focus); what a group's focus without a distance looks at.
void Letterbox(bool on, float time);
bool HereIsTheCamera(const CameraCommand& camera);
Selection FocusSelectionOf(const ENTGroup& group);

void Camera_FocusCancel();
void Camera_FocusSave();
void Camera_FocusRestore();
void Camera_ResetRotated();
bool Camera_PlayerHasRotated(float degrees);
void Camera_ResetPanned();
// The accumulated pan is a squared distance: compared with distance x distance.
bool Camera_PlayerHasPanned(float distance);
// The interface's panning switch; its previous setting.
bool Camera_UsePanning(bool on);
void Camera_ResetFocused();
void Camera_ZoomClose(bool in);
float Camera_GetLastZoomAmount();
void Camera_AllowControl(bool on);

// The same in both editions, over each edition's buffered forms.
// The flag is read by nothing; the buffer is 0.
void Camera_FocusEntGroup(const char* group, bool unused, float distance, float time);
void Camera_FocusEntGroupWithBuffer(const char* group, float distance, float buffer, float time);
// Traced as obsolete, then the buffered form with buffer 0.
void Camera_FocusVolume(const char* volume, bool unused, float distance, float time);
void Camera_FocusVolumeWithBuffer(const char* volume, float distance, float buffer, float time);
// An unknown point does nothing, silently.
void Camera_UseCameraPoint(const char* point);
// Whether the focus history ever held the lead ship of a squadron of the group.
bool Camera_PlayerHasFocused(const char* group);
float Camera_GetDistanceToEntGroup(const char* group);
// The buffered form without a volume.
void Camera_AltFocus(const char* group, bool resetDistance);
void Camera_AltFocusWithVolume(const char* group, bool resetDistance, const char* volume);
void Camera_FocusVolumeKeepingEyePosition(const char* volume);
void Camera_SetLetterboxState(bool on, float time);
// The game interface hidden first (on) or shown again first (off).
void Camera_SetLetterboxStateNoUI(bool on, float time);
// "here" (any case), as HereIsTheCamera says, starts at the camera's target and eye; an unknown
// point does nothing.
void Camera_Interpolate(const char* from, const char* to, float time);

}  // namespace luacamera
