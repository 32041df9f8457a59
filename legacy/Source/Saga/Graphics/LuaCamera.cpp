#include "Source/Saga/Graphics/LuaCamera.h"

#include <strings.h>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraCommandParts.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

using luacamera::kCameraChannel;

// A squadron's ships, in a selection of the camera's own.
Selection SquadronShips(const Squadron& squadron) { return Selection(CameraCommandParts::kTemporary, squadron.getShipSelection()); }

bool SensorsViewShown(const MainUI& ui)
{
    const SensorsManager* sensors = ui.getSensorsManager();
    return sensors != nullptr && sensors->isActive();
}

void Letterbox(bool on, float time)
{
    MainUI* ui = luacamera::CameraInterface();
    if (ui == nullptr)
        return;
    if (on) {
        ui->wideScreenIn(time);
        ui->wideScreenDisable(true);
        return;
    }
    ui->wideScreenDisable(false);
    if (SensorsViewShown(*ui))
        ui->wideScreenInNoSound(time, luacamera::smLetterboxAspect, true);
    else
        ui->wideScreenOut(time);
}

void ShowInterface(bool show)
{
    if (const auto hook = SimHooks::session().showGameInterface)
        hook(show);
}

}  // namespace

namespace luacamera {

float smLetterboxAspect = 1.85f;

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
        sagaChannelTracef(kCameraChannel, "Camera_FocusEntGroupWithBuffer: Invalid Time value %f:", static_cast<double>(time));
        return;
    }
    CameraCommand* camera = Controller();
    if (camera == nullptr)
        return;
    for (const Squadron* squadron : group->getSquadrons()) {
        if (squadron == nullptr)
            continue;
        const Selection ships = SquadronShips(*squadron);
        if (ships.empty())
            continue;
        if (distance <= 0.0f) {
            sagaChannelTracef(kCameraChannel, "Camera_FocusEntGroupWithBuffer: Invalid Distance:%.3f", static_cast<double>(distance));
            camera->focus(ships, true, true, true);
            return;
        }
        if (const Ship* lead = squadron->getLeadShip()) {
            camera->focusToDistanceWithTime(distance, buffer, time, *lead);
            return;
        }
    }
}

void Camera_FocusVolume(const char* volume, bool, float distance, float time)
{
    sagaChannelTracef(kCameraChannel, "Camera_FocusVolume: Obsolete use Camera_FocusVolumeWithBuffer");
    Camera_FocusVolumeWithBuffer(volume, distance, 0.0f, time);
}

void Camera_FocusVolumeWithBuffer(const char* name, float distance, float buffer, float time)
{
    Volume* volume = CameraVolume(name);
    if (volume == nullptr) {
        sagaChannelTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: could not find volume (%s)", CameraText(name));
        return;
    }
    if (time < 0.0f) {
        sagaChannelTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: Invalid Time value %f:", static_cast<double>(time));
        return;
    }
    CameraCommand* camera = Controller();
    if (camera == nullptr)
        return;
    if (distance <= 0.0f) {
        sagaChannelTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: Invalid distance: %.3f", static_cast<double>(distance));
        Selection only(CameraCommandParts::kTemporary);
        only.push_back(volume);
        camera->focus(only, true, true, true);
        return;
    }
    camera->setFocusDistance(volume->getPosition(), distance, buffer, time, EntID(), false);
}

void Camera_SetLetterboxState(bool on, float time) { Letterbox(on, time); }

void Camera_SetLetterboxStateNoUI(bool on, float time)
{
    ShowInterface(!on);
    Letterbox(on, time);
}

void Camera_UseCameraPoint(const char* name)
{
    if (name == nullptr) {
        sagaChannelTracef(kCameraChannel, "Camera_UseCameraPoint: Invalid name");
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
    for (const Squadron* squadron : group->getSquadrons())
        if (squadron != nullptr && camera->isFocussed(SquadronShips(*squadron)))
            return true;
    return false;
}

float Camera_GetDistanceToEntGroup(const char* name)
{
    const ENTGroup* group = GroupLibrary::FindQuiet(name);
    if (group == nullptr) {
        sagaChannelTracef(kCameraChannel, "Camera_GetDisanceToEntGroup: could not find entgroup (%s)", CameraText(name));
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
    if (strcasecmp(from, "here") == 0) {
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

void Camera_AltFocus(const char* group, bool flag) { Camera_AltFocusWithVolume(group, flag, nullptr); }

void Camera_AltFocusWithVolume(const char* name, bool flag, const char* volumeName)
{
    const ENTGroup* group = CameraGroup("Camera_AltFocusWithVolume", name);
    if (group == nullptr)
        return;
    Volume* volume = nullptr;
    if (volumeName != nullptr && volumeName[0] != '\0') {
        volume = CameraVolume(volumeName);
        if (volume == nullptr) {
            sagaChannelTracef(kCameraChannel, "Camera_AltFocusWithVolume: could not find volume (%s)", volumeName);
            return;
        }
    }
    CameraCommand* camera = Controller();
    if (camera == nullptr)
        return;
    Selection selection(CameraCommandParts::kTemporary);
    for (const Squadron* squadron : group->getSquadrons())
        if (squadron != nullptr)
            for (Ent* ship : squadron->getShipSelection())
                selection.push_back_no_find(ship);
    if (volume != nullptr)
        selection.push_back_no_find(volume);
    camera->focus(selection, false, flag, false);
}

void Camera_FocusVolumeKeepingEyePosition(const char* name)
{
    const Volume* volume = CameraVolume(name);
    if (volume == nullptr) {
        sagaChannelTracef(kCameraChannel, "Camera_FocusVolumeKeepingEyePosition: could not find volume (%s)", CameraText(name));
        return;
    }
    if (CameraCommand* camera = Controller())
        camera->focusOnPointKeepingEyePosition(volume->getPosition());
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
    QV_BIND(Camera_AltFocus, "Camera_AltFocus(group, flag)");
    QV_BIND(Camera_AltFocusWithVolume, "Camera_AltFocusWithVolume(group, flag, volume)");
    QV_BIND(Camera_FocusVolumeKeepingEyePosition, "Camera_FocusVolumeKeepingEyePosition(volume)");
    QV_BIND(Camera_AllowControl, "Camera_AllowControl(on)");
#undef QV_BIND
    return true;
}
