/*
 * Carries out script requests on the game's camera controller. The focus functions resolve the
 * name to a group or volume, check the numbers, then act on the controller; a name, ship or
 * controller that can't be found ends the call with nothing done. Letterbox, HereIsTheCamera and
 * FocusSelectionOf are this edition's answers to questions the shared camera functions leave open.
 */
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

namespace luacamera {

void Letterbox(bool on, float time)
{
    MainUI* ui = CameraInterface();
    if (ui == nullptr)
        return;
    if (on) {
        // The bars move before changes are refused, since the refusal would otherwise stop this
        // very call; switching off lifts the refusal first for the same reason.
        ui->wideScreenIn(time);
        ui->wideScreenDisable(true);
    } else {
        ui->wideScreenDisable(false);
        ui->wideScreenOut(time);
    }
}

bool HereIsTheCamera(const CameraCommand& camera) { return camera.getFocus() != nullptr; }

Selection FocusSelectionOf(const ENTGroup& group)
{
    Selection selection;
    GroupLibrary::ShipsOf(group, selection);
    return selection;
}

}  // namespace luacamera

namespace luacamera {

void Camera_FocusEntGroupWithBuffer(const char* name, float distance, float buffer, float time)
{
    const ENTGroup* group = CameraGroup("Camera_FocusEntGroupWithBuffer", name);
    if (group == nullptr)
        return;
    // A time of 0 is accepted; only negative ones are refused.
    if (time < 0.0f) {
        sagaTracef(kCameraChannel, "Camera_FocusEntGroupWithBuffer: Invalid Time value %f:", static_cast<double>(time));
        return;
    }
    Ship* ship = GroupLibrary::FirstShip(group);
    CameraCommand* camera = Controller();
    if (ship == nullptr || camera == nullptr)
        return;
    // The timed move needs a focus to start from, so without one even a distance of 500 ends in
    // the immediate focus below.
    if (distance > 0.0f && camera->getFocus() != nullptr) {
        camera->focusToDistanceWithTime(distance, buffer, time, *ship);
        return;
    }
    sagaTracef(kCameraChannel, "Camera_FocusEntGroupWithBuffer: Invalid Distance:%.3f", static_cast<double>(distance));
    camera->focus(ship, true, true);
}

void Camera_FocusVolumeWithBuffer(const char* name, float distance, float buffer, float time)
{
    Volume* volume = BufferedFocusVolume(name, time);
    if (volume == nullptr)
        return;
    CameraCommand* camera = Controller();
    if (camera == nullptr)
        return;
    // Unlike the group form, this doesn't ask for an existing focus: the target is the volume's
    // position.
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



// True as soon as the ship of one squadron is in the focus selection; squadrons without a ship are
// passed over.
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
        // The selection is asked about a selection, so the ship is wrapped in a list of one.
        Selection one;
        one.push_back(ship);
        if (focused->contains(one))
            return true;
    }
    return false;
}



void Camera_CollapseOnTimeout(bool on)
{
    if (CameraCommand* camera = Controller())
        camera->m_collapseOnTimeout = on;
}

void Camera_SetVerticalFOV(float degrees)
{
    if (CameraCommand* camera = Controller()) {
        // The camera and the renderer are each given the angle, so both must be set to stay in
        // step.
        camera->getCamera().setVerticalFOV(degrees);
        gameRendererSetVerticalFOV(degrees);
    }
}

}  // namespace luacamera
