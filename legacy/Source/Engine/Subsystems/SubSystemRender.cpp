// The legacy subsystem's drawing, called by its ship's mesh pass: its joint hierarchy placed at its
// hardpoint within the ship's transform, and the fog variable of its mesh instance. The view's
// (draw pass, game thread); nothing here feeds the simulation.
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"

void SubSystem::initFogVariable()
{
    static const uint32_t kFogColour = stateVariableKey("$fogColour");
    if (meshInstance != nullptr)
        meshInstance->initCacheVariable(0, kFogColour);
}

void SubSystem::render(const Camera* camera, const matrix4& shipTransform, MeshRenderProxy& proxy, uint32_t lod,
                       float meshAlpha, float detailAlpha, const vector4& colour, int32_t flags)
{
    // Asked for what it sets on the way (the distance and the fade), not for its answer: the ship's
    // pass has decided already.
    float alpha = 0.0f;
    checkMeshInView(camera, &alpha);
    m_lastRenderedFrame = proxy.frameCounter;
    const SubSystemStatic* type = getSubSystemStatic();
    const HardPointStatic* frame = m_hardPoint != nullptr ? m_hardPoint->getStatic() : nullptr;
    if (type == nullptr || !type->visible || frame == nullptr || m_hierarchy == nullptr)
        return;
    matrix4 local = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        local.PutVector3InRow(row, frame->m_orientation.GetRow(row));
    local.PutVector3InRow(3, frame->m_position);
    m_rootTransform = local * shipTransform;
    m_hierarchy->render(camera, m_rootTransform, proxy, meshInstance, lod, meshAlpha, detailAlpha, colour, flags);
}
