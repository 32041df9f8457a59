// The hyperspace gate renderer of this edition: one per gate type, made at the type's first
// precache. Each visible gate hands it one record (Collect); End draws them through the renderer
// table with depth writing on, face culling off and the filled polygons pulled forward (offset -2,
// -2): first the windows, in batches of up to 64 quads that share one texture (one animation
// frame), then each gate's outline as a line loop at its own line width, textured by the first
// edge texture when it has one and plain in the edge colour otherwise. The second edge texture is
// bound after the outlines but draws no outline of its own. Everything the passes change but the
// polygon offset's values is put back.
#pragma once

#include <cstdint>

#include "Source/Render/FxGL/FXHyperspace.h"
#include "Source/Render/Objects/FatVertex.h"

namespace FXHyperspace {

class Renderer : public RendererTextures {
public:
    static constexpr int kBatchQuads = 64;
    // Position, colour and the first texture coordinates; position and colour.
    static constexpr uint32_t kTexturedFormat = 13;
    static constexpr uint32_t kPlainFormat = 5;

    // A type without a window texture gets a binding without one, of its blending: its windows
    // show in their colour alone.
    explicit Renderer(const Type* type);

    // Draws the records (nothing, and no state touched, without any) and empties them.
    void End();

    // The six vertices (two triangles) of a gate's window.
    static void SetupQuad(const Parms& p, FatVertex (&out)[6]);
    // One outline loop of six vertices round the rectangle (centre, colour, u offset and repeat,
    // half height and half width vectors), drawn at once with or without its texture coordinates.
    static void RenderOutline(FatVertex (&out)[6], const vector3& centre, const vector4& colour, const vector3& H,
                              const vector3& W, float uOffset, float uRepeat, bool textured);

private:
    void RenderHyperspaceWindow();
    void RenderHyperspaceOutline();
};

}  // namespace FXHyperspace
