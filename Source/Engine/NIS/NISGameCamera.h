// The game camera as both editions' camera transitions read it: from the game camera controller
// when a game has one, else a camera the tests set. Game thread only.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

// The game camera as the transitions read it.
struct NISGameCamera {
    vector3 position;
    vector3 target;
    float fov = 45.0f;
    matrix3 orientation = matrix3::ident;
};
// From the game camera controller when a game has one; else what was set for the tests, or the
// defaults above.
NISGameCamera nisReadGameCamera();
void nisSetGameCameraForTests(const NISGameCamera* camera);
