/*
 * Gathers battle scars while objects are drawn and renders them later in one pass. RenderDecals
 * hands this proxy and the joint's matrix to the current scars' gatherJoint; Decal queues a scar
 * with the object number and alpha of that moment; renderScars consumes the queue. SetScars
 * therefore has to precede an object's drawing, and renderScars has to follow the last object.
 */
#include "Source/Engine/Graphics/ShipRenderProxy.h"

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"

void ShipRenderProxy::SetScars(const RenderModelScars* scars, float alpha)
{
    drawAlpha = alpha;
    setScars(scars);
}

void ShipRenderProxy::RenderDecals(const matrix4& m, int jointIndex)
{
    if (lastScars == nullptr)
        return;
    // The hierarchy's drawing names joints by their static index; the scars number them in the
    // hierarchy's walk order.
    lastScars->gatherJoint(this, lastScars->walkIndexOf(jointIndex), m);
}

void ShipRenderProxy::Decal(void* scarObject, const matrix4& m)
{
    if (scarObject != nullptr && drawAlpha > 0.001f)
        m_queued.push_back({scarObject, m, scarsHanded, drawAlpha});
}

int ShipRenderProxy::renderScars()
{
    int drawn = 0;
    static dynHandle instance;
    if (!m_queued.empty() && GFX_surfInstanceGet(instance) == nullptr)
        instance = GFX_surfInstanceCreate(GFX_surfLoad("entfx_scar", false));
    const matrixType previous = GFX_matrixSetType(MATRIX_ModelView);
    // Entries of one object lie next to each other, so object numbers 4, 4, 5 give the runs [0, 2)
    // and [2, 3). The first entry's alpha decides for its whole run.
    for (size_t start = 0; start < m_queued.size();) {
        size_t end = start;
        while (end < m_queued.size() && m_queued[end].object == m_queued[start].object)
            ++end;
        if (m_queued[start].alpha >= 1.0f && GFX_surfInstanceBind(instance)) {
            for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1; layer = GFX_surfInstanceNextLayer(layer, 0)) {
                for (size_t i = start; i < end; ++i) {
                    GFX_matrixPush();
                    GFX_matrixSet(m_queued[i].matrix);
                    static_cast<const BattleScarManager::Object*>(m_queued[i].scar)->display();
                    GFX_matrixPop();
                    // Counts display() calls: two scars through two layers add 4.
                    ++drawn;
                }
            }
        }
        start = end;
    }
    GFX_matrixSetType(previous);
    m_queued.clear();
    return drawn;
}
