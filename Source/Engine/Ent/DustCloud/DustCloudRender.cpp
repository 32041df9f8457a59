// The drawing of dust clouds and nebulae: billboards of their type's mesh handed to the cloud
// pass's proxy. Display only; nothing here feeds the simulation.

#include <cmath>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Task.h"

namespace {

// The billboard of an object's type mesh at its drawn position, sized by its radius; false when
// nothing is drawn (beyond the distance limit, or no type).
bool DrawBillboard(EntWithMesh& ent, BillboardRender& billboard, MeshRenderProxy& proxy, float radius,
                   vector4 colour, vector4 glow)
{
    const EntStatic* type = ent.getStatic();
    if (type == nullptr)
        return false;
    const vector3& at = ent.getInterpolData().getInterpolPosition();
    const float distance = (at - proxy.cameraPosition).length();
    const float fade = DustCloud::drawFade(distance, type->meshRenderLimit, SensorsManager::getZoomState());
    if (fade <= 0.0f)
        return false;
    colour.w *= fade;
    glow.w *= fade;
    ent.setLastRenderedFrame(proxy.frameCounter);
    billboard.Render(proxy, colour, glow, type->model != nullptr ? type->model->hierarchy : nullptr, at, radius, 0.0f,
                     ent.getMeshInstance());
    return true;
}

}  // namespace

int32_t DustCloud::render(MeshRenderProxy& proxy)
{
    fadeGlow(Interpolator::distortedStep(taskDeltaTimeElapsed()));
    if (isLocalFlagSet(LF_OutOfView) || m_effect != 0)
        return Draw_Nothing;
    customRender(proxy);
    return Draw_Mesh;
}

void DustCloud::customRender(MeshRenderProxy& proxy)
{
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* glowColour = ITweak::i() != nullptr ? ITweak::i()->DustCloud.chargedEmissiveColour : kWhite;
    const vector4 glow(glowColour[0] * m_emissiveFactor, glowColour[1] * m_emissiveFactor,
                       glowColour[2] * m_emissiveFactor, glowColour[3] * m_emissiveFactor);
    DrawBillboard(*this, m_billboardRender, proxy, m_radius, getColour(), glow);
}

int32_t Nebula::render(MeshRenderProxy& proxy)
{
    const int32_t decision = checkMeshInView(nullptr);
    if (decision == Draw_Mesh && m_effect == 0)
        customRender(proxy);
    else if (decision == Draw_Dot && m_static != nullptr)
        renderDotIn(SensorsManager::DotInfo::miscPixelColour, m_static->pixelSize);
    return decision;
}

void Nebula::customRender(MeshRenderProxy& proxy)
{
    const vector4 colour(m_colour.x * m_fading, m_colour.y * m_fading, m_colour.z * m_fading, m_colour.w * m_fading);
    DrawBillboard(*this, m_billboardRender, proxy, m_radius, colour, vector4(0.0f, 0.0f, 0.0f, 0.0f));
}
