// What the legacy view was asked to draw as billboards: one entry per billboard drawn, oldest
// first, kept until a test or frame empties it (the billboards' pixels come with the legacy render
// objects). Game thread only.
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
