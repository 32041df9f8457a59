// What the mesh renderer is asked to draw in one pass: the joint hierarchies of the objects with
// their root transforms and levels of detail. It also
// carries the pass's render frame counter and primary camera position, which the objects read
// while they decide what to draw.
//
// Stand-in: each request is recorded (with the last hierarchy's transform kept for inspection);
// the renderer issue completes it in place. Draw pass, game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class HierarchyDynamic;
class RenderModelScars;

// stand-in: qv_rendercore
class MeshRenderProxy {
public:
    void renderHierarchy(const HierarchyDynamic* hierarchy, const matrix4& root, uint32_t lod, int flags);
    // The battle scars drawn with the next hierarchy (null: none).
    void setScars(const RenderModelScars* scars)
    {
        lastScars = scars;
        ++scarsHanded;
    }

    uint32_t frameCounter = 0;
    vector3 cameraPosition;

    uint32_t hierarchiesDrawn = 0;
    matrix4 lastRoot;
    uint32_t lastLod = 0;
    const RenderModelScars* lastScars = nullptr;
    uint32_t scarsHanded = 0;
};
