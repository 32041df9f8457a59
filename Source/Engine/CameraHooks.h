// The cameras' side of the simulation's hooks (Source/Engine/SimHooks/Camera.h): a shake at a
// death, a ship gone inside its carrier, a level's starting view, the camera's tuning file and the
// camera the drawn objects' distances are measured from. Installed with the rest of the view's hooks
// at the application's start-up (SimView::install). Game thread only.
#pragma once

// Every member of SimHooks::camera().
void installCameraHooks();
