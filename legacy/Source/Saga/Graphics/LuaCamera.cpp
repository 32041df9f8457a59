// This edition's own functions of "luacamera" and its answers to the shared ones' questions: a
// group focused at its first squadron with ships, every ship of the group for the alternate focus,
// "here" the camera as it is, and the letterbox kept up while the sensors view is shown.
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

// Without a sensors manager the view counts as not shown, so Letterbox then takes the bars out in
// the ordinary way.
bool SensorsViewShown(const MainUI& ui)
{
    const SensorsManager* sensors = ui.getSensorsManager();
    return sensors != nullptr && sensors->isActive();
}

}  // namespace

namespace luacamera {

void Letterbox(bool on, float time)
{
    MainUI* ui = CameraInterface();
    if (ui == nullptr)
        return;
    // wideScreenDisable(true) refuses later changes to the bars, so the order matters in both
    // directions: here the bars are sent in before the lock is set, and below the lock is lifted
    // before they are moved again.
    if (on) {
        ui->wideScreenIn(time);
        ui->wideScreenDisable(true);
        return;
    }
    ui->wideScreenDisable(false);
    if (SensorsViewShown(*ui))
        ui->wideScreenInNoSound(time, smLetterboxAspect, true);
    else
        ui->wideScreenOut(time);
}

// The camera passed in is not looked at: in this edition the answer is the same for every state it
// can be in.
bool HereIsTheCamera(const CameraCommand&) { return true; }

Selection FocusSelectionOf(const ENTGroup& group)
{
    // Null squadrons are passed over, and a group without ships gives an empty selection rather
    // than an error.
    Selection selection(CameraCommandParts::kTemporary);
    for (const Squadron* squadron : group.getSquadrons())
        if (squadron != nullptr)
            for (Ent* ship : squadron->getShipSelection())
                selection.push_back_no_find(ship);
    return selection;
}

// Not a constant: Letterbox reads it on each call, so a changed value counts from the next time
// the bars are switched off during the sensors view.
float smLetterboxAspect = 1.85f;

void Camera_FocusEntGroupWithBuffer(const char* name, float distance, float buffer, float time)
{
    const ENTGroup* group = CameraGroup("Camera_FocusEntGroupWithBuffer", name);
    if (group == nullptr)
        return;
    // A time of exactly 0 passes this test; only negative times are turned away.
    if (time < 0.0f) {
        sagaChannelTracef(kCameraChannel, "Camera_FocusEntGroupWithBuffer: Invalid Time value %f:", static_cast<double>(time));
        return;
    }
    CameraCommand* camera = Controller();
    if (camera == nullptr)
        return;
    // The distance is tested inside the loop, so a group with no ships ends silently, even when
    // the distance is invalid.
    for (const Squadron* squadron : group->getSquadrons()) {
        if (squadron == nullptr)
            continue;
        const Selection ships = SquadronShips(*squadron);
        if (ships.empty())
            continue;
        // This way out focuses on the squadron's whole selection and uses neither buffer nor time.
        if (distance <= 0.0f) {
            sagaChannelTracef(kCameraChannel, "Camera_FocusEntGroupWithBuffer: Invalid Distance:%.3f", static_cast<double>(distance));
            camera->focus(ships, true, true, true);
            return;
        }
        // A squadron that has ships but no lead ship does not end the search; the next one is
        // tried, and if none is left the camera stays as it was.
        if (const Ship* lead = squadron->getLeadShip()) {
            camera->focusToDistanceWithTime(distance, buffer, time, *lead);
            return;
        }
    }
}

void Camera_FocusVolumeWithBuffer(const char* name, float distance, float buffer, float time)
{
    // The time goes along with the name, and a null result ends the call before the camera is
    // fetched.
    Volume* volume = BufferedFocusVolume(name, time);
    if (volume == nullptr)
        return;
    CameraCommand* camera = Controller();
    if (camera == nullptr)
        return;
    if (distance <= 0.0f) {
        sagaChannelTracef(kCameraChannel, "Camera_FocusVolumeWithBuffer: Invalid distance: %.3f", static_cast<double>(distance));
        // focus takes a selection, so the volume is wrapped in one of its own.
        Selection only(CameraCommandParts::kTemporary);
        only.push_back(volume);
        camera->focus(only, true, true, true);
        return;
    }
    // The target is handed over as the volume's position at this moment, with a default EntID in
    // place of the volume's own.
    camera->setFocusDistance(volume->getPosition(), distance, buffer, time, EntID(), false);
}



bool Camera_IsFocused(const char* name)
{
    const ENTGroup* group = CameraGroup("Camera_IsFocused", name);
    const CameraCommand* camera = Controller();
    if (group == nullptr || camera == nullptr)
        return false;
    // Each squadron is compared on its own, not the group's ships joined together as in
    // FocusSelectionOf. One match is enough.
    for (const Squadron* squadron : group->getSquadrons())
        if (squadron != nullptr && camera->isFocussed(SquadronShips(*squadron)))
            return true;
    return false;
}



}  // namespace luacamera
