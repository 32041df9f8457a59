// The billboard's drawing, as far as the legacy view reaches it: the draw is recorded with its
// tints, place and size. Putting its model on the screen comes with the legacy render objects.
#include "Source/Engine/BillboardDraws.h"

std::vector<BillboardDraw>& billboardDraws()
{
    static std::vector<BillboardDraw> draws;
    return draws;
}

// stand-in: qv_rendermodels_prevel
void BillboardRender::Render(MeshRenderProxy&, const vector4& diffuseTint, const vector4& emissiveTint,
                             const HierarchyStatic* hierarchy, const vector3& position, float size, float grow,
                             const MeshInstance* instance)
{
    billboardDraws().push_back({this, diffuseTint, emissiveTint, hierarchy, position, size, grow, instance});
}
