#include "Source/Saga/Graphics/LuaCamera.h"

#include <strings.h>

#include <cstring>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/renderer.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

void Letterbox(bool on, float time)
{
    MainUI* ui = luacamera::CameraInterface();
    if (ui == nullptr)
        return;
    if (on) {
        ui->wideScreenIn(time);
        ui->wideScreenDisable(true);
    } else {
        ui->wideScreenDisable(false);
        ui->wideScreenOut(time);
    }
}

}  // namespace

namespace luacamera {
void Camera_FocusEntGroup(const char* group, bool, float distance, float time)
{
    Camera_FocusEntGroupWithBuffer(group, distance, 0.0f, time);
}

void Camera_FocusEntGroupWithBuffer(const char* name, float distance, float buffer, float time)
{
    const ENTGroup* group = CameraGroup("Camera_FocusEntGroupWithBuffer", name);
    if (group == nullptr)
        return;
    if (time < 0.0f) {
        sagaTracef(kCameraChannel, "Camera_FocusEntGroupWithBuffer: Invalid Time value %f:", static_cast<double>(time));
        return;
    }
    Ship* ship = GroupLibrary::FirstShip(group);
    CameraCommand* camera = Controller();
    if (ship == nullptr || camera == nullptr)
        return;
    if (distance > 0.0f && camera->getFocus() != nullptr) {
        camera->focusToDistanceWithTime(distance, buffer, time, *ship);
        return;
    }
    sagaTracef(kCameraChannel, "Camera_FocusEntGroupWithBuffer: Invalid Distance:%.3f", static_cast<double>(distance));
    camera->focus(ship, true, true);
}

void Camera_FocusVolume(const char* volume, bool, float distance, float time)
{
    sagaTracef(kCameraChannel, "Camera_FocusVolume: Obsolete use Camera_FocusVolumeWithBuffer");
    Camera_FocusVolumeWithBuffer(volume, distance, 0.0f, time);
}

void Camera_FocusVolumeWithBuffer(const char* name, float distance, float buffer, float time)
{
    Volume* volume = CameraVolume(name);
    if (volume == nullptr) {
        sagaTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: could not find volume (%s)", CameraText(name));
        return;
    }
    if (time < 0.0f) {
        sagaTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: Invalid Time value %f:", static_cast<double>(time));
        return;
    }
    CameraCommand* camera = Controller();
    if (camera == nullptr)
        return;
    if (distance > 0.0f) {
        camera->setFocusDistance(volume->getPosition(), distance, buffer, time, EntID(), false);
        return;
    }
    sagaTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: Invalid distance: %.3f", static_cast<double>(distance));
    Selection selection;
    selection.push_back(volume);
    camera->focus(selection, true, true, true);
}

void Camera_FocusOnFleet()
{
    if (CameraCommand* camera = Controller()) {
        camera->focusReset();
        camera->focusOnFleet();
    }
}

void Camera_SetLetterboxState(bool on, float time) { Letterbox(on, time); }

void Camera_SetLetterboxStateNoUI(bool on, float time)
{
    if (const auto show = SimHooks::session().showGameInterface)
        show(!on);
    Letterbox(on, time);
}

void Camera_UseCameraPoint(const char* name)
{
    if (name == nullptr) {
        sagaTracef(kCameraChannel, "Camera_UseCameraPoint: Invalid name");
        return;
    }
    const FocusPoint* point = CameraPoint(name);
    CameraCommand* camera = Controller();
    if (point != nullptr && camera != nullptr)
        camera->focusOnPointGivenEye(point->target, point->eye, false, true);
}

bool Camera_PlayerHasFocused(const char* name)
{
    const ENTGroup* group = CameraGroup("Camera_PlayerHasFocused", name);
    const CameraCommand* camera = Controller();
    if (group == nullptr || camera == nullptr)
        return false;
    for (const Squadron* squadron : group->getSquadrons())
        if (camera->hasFocussed(GroupLibrary::ShipOf(squadron)))
            return true;
    return false;
}

bool Camera_IsFocused(const char* name)
{
    const ENTGroup* group = CameraGroup("Camera_IsFocused", name);
    const CameraCommand* camera = Controller();
    if (group == nullptr || camera == nullptr)
        return false;
    const Selection* focused = camera->getFocusSelection();
    if (focused == nullptr)
        return false;
    for (const Squadron* squadron : group->getSquadrons()) {
        Ship* ship = GroupLibrary::ShipOf(squadron);
        if (ship == nullptr)
            continue;
        Selection one;
        one.push_back(ship);
        if (focused->contains(one))
            return true;
    }
    return false;
}

float Camera_GetDistanceToEntGroup(const char* name)
{
    const ENTGroup* group = GroupLibrary::FindQuiet(name);
    if (group == nullptr) {
        sagaTracef(kCameraChannel, "Camera_GetDisanceToEntGroup: could not find entgroup (%s)", CameraText(name));
        return 0.0f;
    }
    const CameraCommand* camera = Controller();
    if (camera == nullptr)
        return 0.0f;
    return (camera->getCamera().getPosition() - group->getPosition()).length();
}

void Camera_Interpolate(const char* from, const char* to, float time)
{
    CameraCommand* camera = Controller();
    if (camera == nullptr || from == nullptr || to == nullptr)
        return;
    vector3 startTarget;
    vector3 startEye;
    if (strcasecmp(from, "here") == 0 && camera->getFocus() != nullptr) {
        const OrbitParameters& current = camera->getFocalParam();
        startTarget = current.target;
        startEye = current.getEye();
    } else {
        const FocusPoint* start = CameraPoint(from);
        if (start == nullptr)
            return;
        startTarget = start->target;
        startEye = start->eye;
    }
    const FocusPoint* end = CameraPoint(to);
    if (end == nullptr)
        return;
    camera->interpolate(startTarget, startEye, end->target, end->eye, time);
}

void Camera_AltFocus(const char* group, bool resetDistance) { Camera_AltFocusWithVolume(group, resetDistance, nullptr); }

void Camera_AltFocusWithVolume(const char* name, bool resetDistance, const char* volumeName)
{
    const ENTGroup* group = CameraGroup("Camera_AltFocusWithVolume", name);
    if (group == nullptr)
        return;
    Volume* volume = nullptr;
    if (volumeName != nullptr && volumeName[0] != '\0') {
        volume = CameraVolume(volumeName);
        if (volume == nullptr) {
            sagaTracef(kCameraChannel, "Camera_AltFocusWithVolume: could not find volume (%s)", volumeName);
            return;
        }
    }
    CameraCommand* camera = Controller();
    if (camera == nullptr)
        return;
    Selection selection;
    GroupLibrary::ShipsOf(*group, selection);
    if (volume != nullptr)
        selection.push_back_no_find(volume);
    camera->focus(selection, false, resetDistance, false);
}

void Camera_FocusVolumeKeepingEyePosition(const char* name)
{
    const Volume* volume = CameraVolume(name);
    if (volume == nullptr) {
        sagaTracef(kCameraChannel, "Camera_FocusVolumeKeepingEyePosition: could not find volume (%s)", CameraText(name));
        return;
    }
    if (CameraCommand* camera = Controller())
        camera->focusOnPointKeepingEyePosition(volume->getPosition());
}

void Camera_CollapseOnTimeout(bool on)
{
    if (CameraCommand* camera = Controller())
        camera->m_collapseOnTimeout = on;
}

void Camera_SetVerticalFOV(float degrees)
{
    if (CameraCommand* camera = Controller()) {
        camera->getCamera().setVerticalFOV(degrees);
        gameRendererSetVerticalFOV(degrees);
    }
}

}  // namespace luacamera

bool LuaCameraLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luacamera;
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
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
    QV_BIND(Camera_PlayerHasRotated, "Camera_PlayerHasRotated(degrees)");
    QV_BIND(Camera_ResetPanned, "Camera_ResetPanned()");
    QV_BIND(Camera_PlayerHasPanned, "Camera_PlayerHasPanned(distance)");
    QV_BIND(Camera_UsePanning, "Camera_UsePanning(on)");
    QV_BIND(Camera_ResetFocused, "Camera_ResetFocused()");
    QV_BIND(Camera_PlayerHasFocused, "Camera_PlayerHasFocused(group)");
    QV_BIND(Camera_IsFocused, "Camera_IsFocused(group)");
    QV_BIND(Camera_GetDistanceToEntGroup, "Camera_GetDistanceToEntGroup(group)");
    QV_BIND(Camera_ZoomClose, "Camera_ZoomClose(in)");
    QV_BIND(Camera_Interpolate, "Camera_Interpolate(fromPoint, toPoint, time)");
    QV_BIND(Camera_GetLastZoomAmount, "Camera_GetLastZoomAmount()");
    QV_BIND(Camera_AltFocus, "Camera_AltFocus(group, resetDistance)");
    QV_BIND(Camera_AltFocusWithVolume, "Camera_AltFocusWithVolume(group, resetDistance, volume)");
    QV_BIND(Camera_FocusVolumeKeepingEyePosition, "Camera_FocusVolumeKeepingEyePosition(volume)");
    QV_BIND(Camera_AllowControl, "Camera_AllowControl(on)");
    QV_BIND(Camera_CollapseOnTimeout, "Camera_CollapseOnTimeout(on)");
    QV_BIND(Camera_SetVerticalFOV, "Camera_SetVerticalFOV(degrees)");
#undef QV_BIND
    return true;
}
