// The sky's render proxy: the pre and post passes hand the sky hierarchy's meshes to it joint by
// joint (only joints whose names pass the pass's filters); it culls parts wholly outside the
// view (no far plane), files opaque parts by surface sort key and translucent ones farthest first,
// and draws them. Its pool of records is reused frame after frame. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/Objects/BasicMesh.h"

struct PMX_Filter;

// One collected triangle group of a sky part (the ship pass has a record of its own).
struct BKRenderInstance {
    matrix4 matrix;
    vector3 centre;
    // The squared distance of the object's origin from the eye.
    float distance = 0.0f;
    // 0 opaque, 2 or 3 translucent.
    int32_t blend = 0;
    uint32_t sortKey = 0;
    dynHandle surface;
    uint32_t pass = 0;
    const BasicMesh::TriGroup* group = nullptr;
};

class BKRenderProxy : public MeshRenderProxy {
public:
    // Empties the lists, starts the pool again and takes the clip matrix (view x projection) of
    // the stacks; `filters` (null: every joint) decides which joints are drawn.
    void startProxy(const std::vector<std::unique_ptr<PMX_Filter>>* filters);
    bool FilterName(const char* name) override;
    void Render(SubMesh* subMesh, const matrix4& matrix, const MeshInstance* instance) override;
    void RenderDecals(const matrix4&, int) override {}
    void Decal(void*, const matrix4&) override {}
    // Sorts both lists and draws the opaque records, then the translucent ones.
    void Display();
    void sortLists();
    BKRenderInstance* getMRI();
    void pushSurf(BKRenderInstance* record);
    void pushDepth(BKRenderInstance* record);

    const std::vector<BKRenderInstance*>& opaque() const { return m_opaque; }
    const std::vector<BKRenderInstance*>& translucent() const { return m_translucent; }
    size_t poolSize() const { return m_pool.size(); }
    void setClip(const matrix4& clip) { m_clip = clip; }
    uint32_t draws() const { return m_draws; }

    // Whether all eight clip-space corners break the same one of x >= -w, x <= w, y >= -w,
    // y <= w, w >= 3.
    static bool Outside(const vector4* corners);
    // A surface's blend kind from its flags: 3 with bit 0, else 2 with bit 1, else 0.
    static int BlendKind(uint32_t surfaceFlags);

private:
    const std::vector<std::unique_ptr<PMX_Filter>>* m_filters = nullptr;
    matrix4 m_clip = matrix4::ident;
    std::vector<std::unique_ptr<BKRenderInstance>> m_pool;
    size_t m_used = 0;
    std::vector<BKRenderInstance*> m_opaque;
    std::vector<BKRenderInstance*> m_translucent;
    uint32_t m_draws = 0;
};

// The sky's one proxy.
BKRenderProxy& BackgroundProxy();
// The "lightCore" block last written (seven four-float vectors).
const vector4* BackgroundLightCore();
// The eye test's colour number (0 yellow, 1 cyan, 2 magenta) for its clock and period.
int EyeTestColour(float colors, float pref);
