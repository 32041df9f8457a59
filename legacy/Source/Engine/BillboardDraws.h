// What the legacy view drew as billboards: one entry per billboard drawn, oldest first, kept until
// a test empties it or a draw of the next frame starts it again; and the camera the billboards
// drawn next face. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/BillboardRender.h"

struct BillboardDraw {
    const BillboardRender* billboard;
    vector4 diffuse;
    vector4 emissive;
    const HierarchyStatic* hierarchy;
    vector3 position;
    float size;
    // What the legacy objects pass as the billboard's grow: their distance from the camera.
    float cameraDistance;
    const MeshInstance* instance;
};
std::vector<BillboardDraw>& billboardDraws();

class Camera;
// The drawing objects set it before their billboard's draw; null: the world's axes.
void billboardFacingCamera(const Camera* camera);

// Where the billboard stands off its position at a render time: radius × (cos a, sin a, 0) with
// a = time / period + phase, or nothing when the period is 0 or less.
vector3 billboardOrbitOffset(const BillboardRender& billboard, float renderTime);
