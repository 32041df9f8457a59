// The legacy joint hierarchy instance over its static tree (lookups and drawing are the tree's).
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"

#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_renderanim_prevel
HierarchyDynamic::HierarchyDynamic(HierarchyStatic* tree) : m_static(tree) { StandIn::record("HierarchyDynamic::HierarchyDynamic"); }

// stand-in: qv_renderanim_prevel
HierarchyDynamic::~HierarchyDynamic() { StandIn::record("HierarchyDynamic::~HierarchyDynamic"); }

HierarchyJoint* HierarchyDynamic::getJoint(const char* name) const
{
    return m_static != nullptr && name != nullptr ? m_static->getJoint(name) : nullptr;
}

bool HierarchyDynamic::hasMeshes() const
{
    if (m_static == nullptr)
        return false;
    for (const auto& joint : m_static->getJoints()) {
        if (!joint->meshIndices.empty())
            return true;
    }
    return false;
}

// stand-in: qv_renderanim_prevel
void HierarchyDynamic::render(const Camera* camera, const matrix4& root, MeshRenderProxy& proxy,
                              const MeshInstance* instance, uint32_t lod, float alpha, float greebleAlpha,
                              const vector4& colour, int32_t mode) const
{
    StandIn::record("HierarchyDynamic::render", static_cast<uint32_t>(mode));
    m_drawn = Drawn{root, instance, lod, alpha, greebleAlpha, colour, mode, m_drawn.count + 1};
    if (m_static != nullptr)
        m_static->render(camera, root, proxy, instance, lod, alpha, greebleAlpha, colour, mode);
}
