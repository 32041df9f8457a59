/*
 * Fills a fresh snapshot on each call: a live camera command takes precedence over the test
 * camera, and the orientation is the rotation part of its view matrix.
 */
#include "Source/Engine/NIS/NISGameCamera.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Mathlib/matrix4.h"

namespace {

// Borrowed, not copied: the tests' camera must stay alive while set, and null unsets it.
const NISGameCamera* g_testCamera = nullptr;

matrix3 upper3x3(const matrix4& m)
{
    return matrix3(m.m[0], m.m[1], m.m[2], m.m[4], m.m[5], m.m[6], m.m[8], m.m[9], m.m[10]);
}

}  // namespace

NISGameCamera nisReadGameCamera()
{
    NISGameCamera camera;
    if (g_pCameraCommand) {
        CameraQV& qv = g_pCameraCommand->getCamera();
        camera.position = qv.getPosition();
        camera.target = qv.getTarget();
        camera.fov = qv.getVerticalFOV();
        camera.orientation = upper3x3(qv.getViewMatrix());
    } else if (g_testCamera) {
        camera = *g_testCamera;
    }
    return camera;
}

void nisSetGameCameraForTests(const NISGameCamera* camera) { g_testCamera = camera; }
