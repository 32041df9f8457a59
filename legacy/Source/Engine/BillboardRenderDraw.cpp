// The billboard's drawing in the legacy view: the tints written into the object's mesh instance,
// the turn advanced by the drawn time, the model's hierarchy drawn facing the camera, circling its
// position by the render clock. Every draw is also listed (BillboardDraws.h) for the tests and the
// frame that read it.
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BillboardDraws.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Task.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/StateBlock/StateVariableInstance.h"

namespace {

const Camera*& FacingCamera()
{
    static const Camera* camera = nullptr;
    return camera;
}

// The axes the billboard lies in: the camera's right, up and view axes in the world, or the
// world's own without a camera.
void FacingAxes(vector3& right, vector3& up, vector3& normal)
{
    const Camera* camera = FacingCamera();
    if (camera == nullptr) {
        right = vector3(1.0f, 0.0f, 0.0f);
        up = vector3(0.0f, 1.0f, 0.0f);
        normal = vector3(0.0f, 0.0f, 1.0f);
        return;
    }
    camera->getRightVector(right);
    camera->getUpVector(up);
    camera->getNormalVector(normal);
}

}  // namespace

std::vector<BillboardDraw>& billboardDraws()
{
    static std::vector<BillboardDraw> draws;
    return draws;
}

void billboardFacingCamera(const Camera* camera) { FacingCamera() = camera; }

vector3 billboardOrbitOffset(const BillboardRender& billboard, float renderTime)
{
    if (!(billboard.m_orbitPeriod > 0.0f))
        return vector3(0.0f, 0.0f, 0.0f);
    const float a = renderTime / billboard.m_orbitPeriod + billboard.m_phase;
    return vector3(billboard.m_orbitRadius * std::cos(a), billboard.m_orbitRadius * std::sin(a), 0.0f);
}

matrix4 BillboardRender::Placement(const vector3&, const vector3&, const vector3&, const vector3& position,
                                   float rotation, float size, float grow)
{
    vector3 right, up, normal;
    FacingAxes(right, up, normal);
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(0, right * c + up * s);
    m.PutVector3InRow(1, up * c - right * s);
    m.PutVector3InRow(2, normal);
    m.Scale((grow + 1.0f) * size);
    m.PutVector3InRow(3, position);
    return m;
}

void BillboardRender::Render(MeshRenderProxy& proxy, const vector4& diffuseTint, const vector4& emissiveTint,
                             const HierarchyStatic* hierarchy, const vector3& position, float size, float grow,
                             const MeshInstance* instance)
{
    // The list holds one frame's draws: a draw of another frame than the last one starts it again
    // (proxies outside the game frame, which count no frames, add to it until it is emptied).
    static uint32_t listedFrame = 0;
    if (proxy.frameCounter != listedFrame) {
        billboardDraws().clear();
        listedFrame = proxy.frameCounter;
    }
    billboardDraws().push_back({this, diffuseTint, emissiveTint, hierarchy, position, size, grow, instance});
    if (instance != nullptr) {
        const int list = instance->getCurrentList();
        for (size_t i = 0; i < instance->getShaders(list).size(); ++i) {
            if (StateVariableInstance* values = instance->getVariable(static_cast<int>(i))) {
                values->setVariable("$diffuseColour", &diffuseTint);
                values->setVariable("$emissionColour", &emissiveTint);
            }
        }
    }
    // The turn stands while the game is paused.
    const float distortion = Interpolator::m_bPaused ? 0.0f : Interpolator::m_timeDistortion;
    advance(distortion * taskDeltaTimeElapsed() * Interpolator::m_realTimeDistortion);
    // The orbit follows the render clock, which runs on while the game is paused.
    const vector3 at = position + billboardOrbitOffset(*this, Interpolator::m_oldTime + Interpolator::m_renderTime);
    // The objects hand their camera distance in as the grow; a model scaled by (distance + 1) would
    // fill the view, so the billboard is drawn at its own size.
    lastPlacement = Placement(vector3::zero, vector3::zero, vector3::zero, at, m_rotation, size, 0.0f);
    if (hierarchy != nullptr)
        hierarchy->render(FacingCamera(), lastPlacement, proxy, instance, 0, 1.0f, 0.0f,
                          vector4(0.0f, 0.0f, 0.0f, 0.0f), 3);
}
