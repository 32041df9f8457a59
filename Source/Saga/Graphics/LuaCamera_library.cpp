// The camera library's objects and what both editions' "luacamera" share: the lookups of groups,
// volumes and camera points, the controller and the interface, and the functions that answer the
// same in each edition (zoom, focus history, the player's rotation and pan, panning and control).
#include "Source/Saga/Graphics/LuaCameraLib.h"

#include <strings.h>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// EnsureRegistered uses this one name for both the lookup and the add, so the two cannot drift
// apart.
constexpr const char* kCameraLibraryName = LUALIB_CAMERA;

}  // namespace

namespace luacamera {

// Turns a null script string into "", which keeps null out of the volume lookup and the %s traces
// that use it. The result is the argument itself or a literal, so there is nothing to free.
const char* CameraText(const char* s) { return s != nullptr ? s : ""; }

// Reads the global afresh on each call and may give null, so callers test the result before they
// use it.
CameraCommand* Controller() { return g_pCameraCommand; }

// Passes the script function's own name along as caller. Camera_GetDistanceToEntGroup goes round
// this helper: it uses FindQuiet and writes its own trace.
const ENTGroup* CameraGroup(const char* caller, const char* name)
{
    return GroupLibrary::Find(kCameraChannel, caller, name);
}

Volume* CameraVolume(const char* name) { return GameQuery::FindVolumeByName(CameraText(name), GameQuery::kAnyVolumeKind); }

// Walks the universe's points in order and returns the first whose name matches, so the earlier of
// two equal names wins. Gives null without a universe, a name or a match.
const FocusPoint* CameraPoint(const char* name)
{
    if (universe == nullptr || name == nullptr)
        return nullptr;
    for (const FocusPoint* point : universe->getFocusPoints())
        if (point != nullptr && point->name == name)
            return point;
    return nullptr;
}

// isCreated is asked first, so i() is not called while there is no interface.
MainUI* CameraInterface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

// Looks at the volume first and the time second, so when both are bad only the volume is traced. A
// time of 0 is accepted; -0.5 gives a trace and null.
Volume* BufferedFocusVolume(const char* name, float time)
{
    Volume* volume = CameraVolume(name);
    if (volume == nullptr) {
        sagaChannelTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: could not find volume (%s)", CameraText(name));
        return nullptr;
    }
    if (time < 0.0f) {
        sagaChannelTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: Invalid Time value %f:", static_cast<double>(time));
        return nullptr;
    }
    return volume;
}

void Camera_FocusCancel()
{
    if (CameraCommand* camera = Controller()) {
        camera->focusBack();
        camera->focusReset();
    }
}

void Camera_FocusSave()
{
    if (CameraCommand* camera = Controller())
        camera->focusSave();
}

void Camera_FocusRestore()
{
    if (CameraCommand* camera = Controller())
        camera->focusRestore();
}

// Restarts the count that Camera_PlayerHasRotated tests. A script waiting for a new turn calls
// this first, or an earlier rotation still counts.
void Camera_ResetRotated()
{
    if (CameraCommand* camera = Controller())
        camera->m_rotated = 0.0f;
}

// m_rotated is in radians, so the script's degrees are converted first: 90 becomes about 1.571.
// The comparison is strict, and without a controller the answer is false.
bool Camera_PlayerHasRotated(float degrees)
{
    const CameraCommand* camera = Controller();
    return camera != nullptr && camera->m_rotated > degrees * kRadiansPerDegree;
}

void Camera_ResetPanned()
{
    if (CameraCommand* camera = Controller())
        camera->m_panned = 0.0f;
}

// m_panned is compared with the square of distance: 50 asks for more than 2500, and -50 asks for
// the same.
bool Camera_PlayerHasPanned(float distance)
{
    const CameraCommand* camera = Controller();
    return camera != nullptr && camera->m_panned > distance * distance;
}

// Returns the setting from before the call, so a script can put it back later. Without an
// interface it returns false, which looks the same as panning having been off.
bool Camera_UsePanning(bool on)
{
    MainUI* ui = CameraInterface();
    if (ui == nullptr)
        return false;
    // Has to be read before enablePanning changes it.
    const bool before = ui->isPanningEnabled();
    ui->enablePanning(on);
    return before;
}

void Camera_ResetFocused()
{
    if (CameraCommand* camera = Controller())
        camera->resetCameraList();
}

void Camera_ZoomClose(bool in)
{
    if (CameraCommand* camera = Controller())
        camera->cameraZoom(in);
}

float Camera_GetLastZoomAmount()
{
    const CameraCommand* camera = Controller();
    return camera != nullptr ? camera->getLastZoomAmount() : 0.0f;
}

void Camera_AllowControl(bool on)
{
    if (CameraCommand* camera = Controller())
        camera->allowControl(on);
}

// The unnamed flag is ignored but keeps its place in the script's argument list. The call becomes
// the buffered form with a buffer of 0.
void Camera_FocusEntGroup(const char* group, bool, float distance, float time)
{
    Camera_FocusEntGroupWithBuffer(group, distance, 0.0f, time);
}

// Forwards with a buffer of 0 as Camera_FocusEntGroup does, but traces its advice on every call,
// even when the volume exists.
void Camera_FocusVolume(const char* volume, bool, float distance, float time)
{
    sagaChannelTracef(kCameraChannel, "Camera_FocusVolume: Obsolete use Camera_FocusVolumeWithBuffer");
    Camera_FocusVolumeWithBuffer(volume, distance, 0.0f, time);
}

// A null name is traced, while a name that matches no point is passed over without a trace.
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

// One ship of the group that the controller counts as focused is enough. An unknown group, a group
// without squadrons and a missing controller all give false.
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

// Measures a straight line from the camera's own position to the group's: an offset of (3, 0, 4)
// gives 5. An unknown group and a missing controller both give 0, so 0 does not prove that the
// camera is at the group.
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

// The null volume name makes Camera_AltFocusWithVolume skip its volume step.
void Camera_AltFocus(const char* group, bool resetDistance) { Camera_AltFocusWithVolume(group, resetDistance, nullptr); }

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

void Camera_SetLetterboxState(bool on, float time) { Letterbox(on, time); }

void Camera_SetLetterboxStateNoUI(bool on, float time)
{
    // The hook may be unset, and then only the letterbox changes. It is told the opposite of on,
    // because the interface hides while the letterbox shows.
    if (const auto show = SimHooks::session().showGameInterface)
        show(!on);
    Letterbox(on, time);
}

// Resolves both ends before it calls interpolate, so a null name or an unknown point leaves the
// camera as it was, without a trace.
void Camera_Interpolate(const char* from, const char* to, float time)
{
    CameraCommand* camera = Controller();
    if (camera == nullptr || from == nullptr || to == nullptr)
        return;
    vector3 startTarget;
    vector3 startEye;
    // "here", in any letter case, starts from the camera's present target and eye if
    // HereIsTheCamera agrees; otherwise the word is looked up like any point name. strcasecmp
    // needs the null check on from above.
    if (strcasecmp(from, "here") == 0 && HereIsTheCamera(*camera)) {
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
    // Only from has the "here" form; to is always looked up as a camera point.
    const FocusPoint* end = CameraPoint(to);
    if (end == nullptr)
        return;
    camera->interpolate(startTarget, startEye, end->target, end->eye, time);
}

void Camera_AltFocusWithVolume(const char* name, bool resetDistance, const char* volumeName)
{
    const ENTGroup* group = CameraGroup("Camera_AltFocusWithVolume", name);
    if (group == nullptr)
        return;
    Volume* volume = nullptr;
    // Null and "" both mean that no volume is wanted. A name that is given but not found ends the
    // call, so the group is not focused without its volume.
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
    // The selection is a local one built from the group, so adding the volume leaves the group
    // itself unchanged.
    Selection selection = FocusSelectionOf(*group);
    if (volume != nullptr)
        selection.push_back_no_find(volume);
    camera->focus(selection, false, resetDistance, false);
}

}  // namespace luacamera

LuaCameraLib& LuaCameraLib::instance()
{
    static LuaCameraLib library;
    return library;
}

// May be called repeatedly: a library already under the name is kept, whichever object it is. The
// manager receives the address of a function-local static, which lasts until the program ends.
void LuaCameraLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kCameraLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kCameraLibraryName, &instance());
}

// Clears this library's bindings in the given state; nothing here takes the library out of the
// manager.
void LuaCameraLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
