// The camera library's objects and what both editions' "luacamera" share: the lookups of groups,
// volumes and camera points, the controller and the interface, and the functions that answer the
// same in each edition (zoom, focus history, the player's rotation and pan, panning and control).
#include "Source/Saga/Graphics/LuaCameraLib.h"

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kCameraLibraryName = "luacamera";

}  // namespace

namespace luacamera {

const char* CameraText(const char* s) { return s != nullptr ? s : ""; }

CameraCommand* Controller() { return g_pCameraCommand; }

const ENTGroup* CameraGroup(const char* caller, const char* name)
{
    return GroupLibrary::Find(kCameraChannel, caller, name);
}

Volume* CameraVolume(const char* name) { return GameQuery::FindVolumeByName(CameraText(name), GameQuery::kAnyVolumeKind); }

const FocusPoint* CameraPoint(const char* name)
{
    if (universe == nullptr || name == nullptr)
        return nullptr;
    for (const FocusPoint* point : universe->getFocusPoints())
        if (point != nullptr && point->name == name)
            return point;
    return nullptr;
}

MainUI* CameraInterface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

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

void Camera_ResetRotated()
{
    if (CameraCommand* camera = Controller())
        camera->m_rotated = 0.0f;
}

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

bool Camera_PlayerHasPanned(float distance)
{
    const CameraCommand* camera = Controller();
    return camera != nullptr && camera->m_panned > distance * distance;
}

bool Camera_UsePanning(bool on)
{
    MainUI* ui = CameraInterface();
    if (ui == nullptr)
        return false;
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

}  // namespace luacamera

LuaCameraLib& LuaCameraLib::instance()
{
    static LuaCameraLib library;
    return library;
}

void LuaCameraLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kCameraLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kCameraLibraryName, &instance());
}

void LuaCameraLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
