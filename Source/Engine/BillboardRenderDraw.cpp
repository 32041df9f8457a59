// The billboard's drawing: the view's half of BillboardRender.

#include <cmath>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Task.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxNamedFloats.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/Objects/MeshInstance.h"

namespace {

// The two tints as one data set sorted by identifier; the surface instances copy the bytes.
struct TintSet {
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float emissive[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    namedData values[2];
    std::vector<namedData*> set;

    TintSet()
    {
        GFX_namedDataPointFloats(values[0], "RES_diffTint", diffuse);
        GFX_namedDataPointFloats(values[1], "RES_emisTint", emissive);
        set = {&values[0], &values[1]};
        GFX_namedDataSetSort(&set);
    }
};

TintSet& Tints()
{
    static TintSet tints;
    return tints;
}

constexpr float kParallel = 1.0e-4f;

vector3 UnitOr(const vector3& v, const vector3& fallback)
{
    const float length = v.length();
    return length > 0.0f ? v / length : fallback;
}

}  // namespace

matrix4 BillboardRender::Placement(const vector3& cameraPosition, const vector3& cameraDirection,
                                   const vector3& cameraUp, const vector3& position, float rotation, float size,
                                   float grow)
{
    const vector3 forward = UnitOr(position - cameraPosition, vector3(0.0f, 0.0f, 1.0f));
    // A billboard straight ahead makes the view direction parallel to forward: their cross
    // product vanishes and the basis would collapse to nothing (the cloud in the middle of the
    // screen would disappear), so the camera's up vector gives the side then.
    vector3 side = cross(cameraDirection, forward);
    if (side.length() < kParallel)
        side = cross(cameraUp, forward);
    const vector3 right = UnitOr(side, vector3(0.0f, 0.0f, 1.0f));
    const vector3 up = cross(forward, right);
    // The basis turned about its own z (the facing axis).
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(0, right * c + up * s);
    m.PutVector3InRow(1, up * c - right * s);
    m.PutVector3InRow(2, forward);
    m.Scale((grow + 1.0f) * size);
    m.PutVector3InRow(3, position);
    return m;
}

void BillboardRender::Render(MeshRenderProxy& proxy, const vector4& diffuseTint, const vector4& emissiveTint,
                             const HierarchyStatic* hierarchy, const vector3& position, float size, float grow,
                             const MeshInstance* instance)
{
    TintSet& tints = Tints();
    const float diffuse[4] = {diffuseTint.x, diffuseTint.y, diffuseTint.z, diffuseTint.w};
    const float emissive[4] = {emissiveTint.x, emissiveTint.y, emissiveTint.z, emissiveTint.w};
    for (int i = 0; i < 4; ++i) {
        tints.diffuse[i] = diffuse[i];
        tints.emissive[i] = emissive[i];
    }
    if (instance != nullptr)
        for (const dynHandle surface : instance->getSurfaceInstances())
            GFX_surfInstanceSetData(surface, &tints.set);
    advance(Interpolator::distortedStep(taskDeltaTimeElapsed()));
    lastPlacement = Placement(proxy.cameraPosition, Camera::m_primaryCam.direction, Camera::m_primaryCam.up, position, m_rotation, size, grow);
    if (hierarchy != nullptr)
        hierarchy->render(lastPlacement, proxy, instance, 0, 1.0f, 1);
}
