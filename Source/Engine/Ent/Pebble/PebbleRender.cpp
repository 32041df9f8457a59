// The drawing of decorative pebbles: their mesh goes through the ship pass like an asteroid's, with
// a workspace of its own. Display only: nothing here feeds the simulation.

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Render/Objects/LightManager.h"

// The workspace is kept from frame to frame, so whatever a frame does not overwrite still holds
// the last frame's value.
MeshRenderWorkspace& Pebble::getRenderWorkspace()
{
    if (m_workspace == nullptr)
        m_workspace = std::make_shared<MeshRenderWorkspace>();
    return *m_workspace;
}

bool Pebble::renderThisFrame()
{
    // Tested first, so a culled pebble draws no dot either.
    if (isLocalFlagSet(LF_OutOfView))
        return false;
    return renderSoftDot(getPosition(), getUniquePixelColour(), 1.0f);
}

void Pebble::renderUpdateWS(float, MeshRenderProxy& proxy, int shadowSlots)
{
    MeshRenderWorkspace& ws = getRenderWorkspace();
    ws.alpha = 1.0f;
    ws.sepAlpha = 1.0f;
    ws.fade = 1.0f;
    ws.dieRatio = 1.0f;
    ws.cloakFade = 0.0f;
    // Clears markers left in the reused workspace.
    for (MeshRenderWorkspace::Marker& marker : ws.markers)
        marker = MeshRenderWorkspace::Marker();
    ws.rootTxfm = m_transform;
    // The view mask packs two things: the low 24 bits say which sub-views see the pebble, the top
    // byte names the nearest camera. 0x02000005 gives cameraMask 5 and nearestCamera 2.
    ws.cameraMask = getViewMask() & 0x00FFFFFFu;
    ws.nearestCamera = static_cast<uint8_t>(getViewMask() >> 24);
    ws.subviewMask = ws.cameraMask;
    const float distance = getDistanceToCamera();
    ws.distance = distance;
    ws.depth = distance;
    const EntStatic* type = getStatic();
    // The previous level goes in as well as the distance; without a type the last level simply
    // stays.
    if (type != nullptr)
        m_currentLOD = type->computeLOD(distance, m_currentLOD);
    ws.lod = m_currentLOD;
    ws.ShadowSetup(shadowSlots, distance, getBoundingSphere().Radius, 1);
    setLastRenderedFrame(proxy.frameCounter);
    proxy.currentWorkspace = &ws;
    proxy.renderHierarchy(type != nullptr && type->model != nullptr ? type->model->hierarchy : nullptr, m_transform,
                          ws.lod, 1, getMeshInstance());
}

void Pebble::renderUpdateWS_Lights(vector4* beams, int beamCount)
{
    LightHandle handles[kMaxLights];
    uint32_t found = 0;
    const Collision::Sphere& sphere = getBoundingSphere();
    if (LightManager* lights = LightManager::i())
        found = lights->getLights(kLightKinds, handles, kMaxLights, sphere.Center, sphere.Radius, this);
    MeshRenderWorkspace& ws = getRenderWorkspace();
    // Runs even with no light manager, then with a count of 0.
    ws.StoreLights(handles, static_cast<int>(found));
    if (beamCount > 0 && beams != nullptr) {
        // The box encloses the sphere: centre (10, 0, 0) with radius 2 spans (8, -2, -2) to (12,
        // 2, 2).
        const vector3 r(sphere.Radius, sphere.Radius, sphere.Radius);
        ws.GatherBeams(beams, beamCount, sphere, Collision::AABB(sphere.Center - r, sphere.Center + r));
    }
}
