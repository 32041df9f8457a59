// The lens flares' occlusion test against the ships drawn this frame.
#include <cfloat>

#include "Source/Camera/Camera.h"
#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Viewer.h"

bool LensFlareCollision::CheckOcclusion(const Camera* camera, const vector2& point) const
{
    if (camera == nullptr || g_pViewer == nullptr)
        return false;
    const Selection& ships = g_pViewer->getRenderListType(EntType::Ship);
    if (ships.empty())
        return false;
    vector3 ray;
    camera->getMouseRay(point.x, point.y, ray);
    const Collision::Segment segment(camera->getPosition(), ray * camera->getFarClip());
    for (Ent* ent : ships) {
        // The list may hold null entries and entities without a mesh; both are passed over.
        EntWithMesh* ship = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (ship == nullptr)
            continue;
        const SelTarg* target = ship->getSelTarg();
        const HierarchyDynamic* hierarchy = ship->getHierarchy();
        // These cheap rejections come before the mesh test; a negative depth means the ship is
        // behind the camera.
        if (target == nullptr || hierarchy == nullptr || target->m_depth < 0.0f)
            continue;
        // Squared lengths are compared, which saves a square root. The edge counts as outside: an
        // offset of (6, 8) against radius 10 gives 100 < 100, so the ship is skipped.
        const float dx = point.x - target->m_x, dy = point.y - target->m_y;
        if (!(dx * dx + dy * dy < target->m_screenRadius * target->m_screenRadius))
            continue;
        // The record starts afresh for each ship and its contents are dropped, since one hit on
        // any ship settles the answer.
        Collision::QV2_Point hit{vector3::zero, vector3::zero, FLT_MAX, FLT_MAX};
        if (hierarchy->DetectCollision(ship->getCoordSys(), ship->getPosition(), segment, hit))
            return true;
    }
    return false;
}

LensFlareCollision& LensFlareCollision::instance()
{
    // Built on the first call and kept until the program ends, so the reference stays valid
    // between frames.
    static LensFlareCollision service;
    return service;
}
