// The render proxy of the ship drawing pass: besides drawing meshes it collects, joint by joint,
// the battle scars of the object being drawn, and after the ships draws them in one scar pass
// through the surface "entfx_scar" (each layer, each queued scar's display() at its joint's
// matrix) for the objects drawn at alpha 1 or above. Draw pass, game thread only; it only reads
// the scars.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Render/GL/gfxHeap.h"

class ShipRenderProxy : public MeshRenderProxy {
public:
    // The scars of the object drawn next (null: none) and the alpha it is drawn with (what the
    // objects' drawing hands the base: setScars and drawAlpha).
    void SetScars(const RenderModelScars* scars, float alpha);
    void RenderDecals(const matrix4& m, int jointIndex) override;
    // Queued when the drawn object's alpha is above 0.001.
    void Decal(void* scarObject, const matrix4& m) override;
    // Draws the queued scars of the objects drawn at alpha 1 or above and empties the queue; the
    // number of scars drawn.
    int renderScars();

    struct Queued {
        const void* scar;
        matrix4 matrix;
        uint32_t object;  // the objects in drawing order
        float alpha;
    };
    const std::vector<Queued>& queued() const { return m_queued; }

private:
    std::vector<Queued> m_queued;
};
