// What the simulation tells the game camera: a shake at a death, a ship gone inside its carrier
// (flown in or put there at once), a level's starting view, the camera's tuning file, where the camera the drawn objects'
// distances are measured from stands, and an object deleted under the render lists. Installed by
// the cameras (qv_camera: installCameraHooks, Source/Engine/CameraHooks.h). The rules of these
// tables are in README.md here.
#pragma once

#include "Source/Mathlib/vector3.h"

class CameraOrbitTarget;
class Ent;
class Ship;

namespace SimHooks {

// Every member starts as its neutral form: nothing happens, and a question gets the answer of a
// game with no view, so a caller calls a member without testing it.
struct Camera {
    // Shakes the camera at a death.
    void (*deathShake)(float amount) = [](float) {};
    // A ship has gone inside its carrier by a dock path that does not latch it: it is no longer
    // drawn, and a camera whose focus holds it turns to the carrier.
    void (*dockedInside)(Ship* lead, Ship* carrier) = [](Ship*, Ship*) {};
    // A ship has been put inside its carrier at once (no flight in, no latch): it is no longer
    // drawn until it is listed again. The legacy hold tells it; this edition's hold clears the
    // ship's drawn mark itself.
    void (*putInside)(Ent* ship) = [](Ent*) {};
    // Focuses on the target from the eye (a level's starting camera).
    void (*focusOnPoint)(const vector3& target, const vector3& eye) = [](const vector3&, const vector3&) {};
    // The camera's tuning file is read when the script layer loads its values / let go (true).
    bool (*loadTweaks)() = [] { return true; };
    bool (*unloadTweaks)() = [] { return true; };
    // The camera the drawn objects' distances are measured from (the camera command's orbit
    // camera; none: from the origin), taken when the interpolation task starts, and where it
    // is each drawn frame.
    const CameraOrbitTarget* (*orbitCamera)() = []() -> const CameraOrbitTarget* { return nullptr; };
    vector3 (*position)(const CameraOrbitTarget* camera) = [](const CameraOrbitTarget*) { return vector3::zero; };
    // An object is being deleted: the render lists let it go. The legacy objects tell it; this
    // edition's lists watch their members themselves.
    void (*objectDeleted)(Ent* ent) = [](Ent*) {};
};

// The installed hooks; `camera() = Camera()` puts every member back to its neutral form.
Camera& camera();

}  // namespace SimHooks
