// The names this edition binds in "luacamera", in their order: the 29 of its camera library.
#include "Source/Saga/Graphics/LuaCamera.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Binds into the one state it is given, so a new state needs its own call. There is no failure
// path: the result is true whatever the bindings do.
bool LuaCameraLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luacamera;
// #fn turns the C++ name into the script name, so renaming a function here also renames it for
// scripts. The usage text is a separate literal and has to be kept in step by hand when the
// parameters change.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    // The second argument is ignored by the function, but a script still passes it so that
    // distance and time land in their own places.
    QV_BIND(Camera_FocusEntGroup, "Camera_FocusEntGroup(group, unused, distance, time)");
    QV_BIND(Camera_FocusEntGroupWithBuffer, "Camera_FocusEntGroupWithBuffer(group, distance, buffer, time)");
    QV_BIND(Camera_FocusVolume, "Camera_FocusVolume(volume, unused, distance, time)");
    QV_BIND(Camera_FocusVolumeWithBuffer, "Camera_FocusVolumeWithBuffer(volume, distance, buffer, time)");
    QV_BIND(Camera_FocusOnFleet, "Camera_FocusOnFleet()");
    QV_BIND(Camera_FocusCancel, "Camera_FocusCancel()");
    QV_BIND(Camera_FocusSave, "Camera_FocusSave()");
    QV_BIND(Camera_FocusRestore, "Camera_FocusRestore()");
    QV_BIND(Camera_SetLetterboxState, "Camera_SetLetterboxState(on, time)");
    QV_BIND(Camera_SetLetterboxStateNoUI, "Camera_SetLetterboxStateNoUI(on, time)");
    QV_BIND(Camera_UseCameraPoint, "Camera_UseCameraPoint(cameraPoint)");
    QV_BIND(Camera_ResetRotated, "Camera_ResetRotated()");
    // Takes degrees, although the controller's count is in radians; the function converts.
    QV_BIND(Camera_PlayerHasRotated, "Camera_PlayerHasRotated(degrees)");
    QV_BIND(Camera_ResetPanned, "Camera_ResetPanned()");
    QV_BIND(Camera_PlayerHasPanned, "Camera_PlayerHasPanned(distance)");
    QV_BIND(Camera_UsePanning, "Camera_UsePanning(on)");
    QV_BIND(Camera_ResetFocused, "Camera_ResetFocused()");
    QV_BIND(Camera_PlayerHasFocused, "Camera_PlayerHasFocused(group)");
    QV_BIND(Camera_IsFocused, "Camera_IsFocused(group)");
    QV_BIND(Camera_GetDistanceToEntGroup, "Camera_GetDistanceToEntGroup(group)");
    QV_BIND(Camera_ZoomClose, "Camera_ZoomClose(in)");
    // fromPoint may also be "here", for the camera's present view; toPoint has no such form.
    QV_BIND(Camera_Interpolate, "Camera_Interpolate(fromPoint, toPoint, time)");
    QV_BIND(Camera_GetLastZoomAmount, "Camera_GetLastZoomAmount()");
    QV_BIND(Camera_AltFocus, "Camera_AltFocus(group, resetDistance)");
    // An empty volume name gives the same result as Camera_AltFocus.
    QV_BIND(Camera_AltFocusWithVolume, "Camera_AltFocusWithVolume(group, resetDistance, volume)");
    QV_BIND(Camera_FocusVolumeKeepingEyePosition, "Camera_FocusVolumeKeepingEyePosition(volume)");
    QV_BIND(Camera_AllowControl, "Camera_AllowControl(on)");
    QV_BIND(Camera_CollapseOnTimeout, "Camera_CollapseOnTimeout(on)");
    QV_BIND(Camera_SetVerticalFOV, "Camera_SetVerticalFOV(degrees)");
#undef QV_BIND
    return true;
}
