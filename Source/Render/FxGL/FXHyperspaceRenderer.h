// The hyperspace gate renderer: one per gate type, made at the type's first precache. Between
// Begin and End each visible gate hands it one record (Collect); End draws them through the surface
// "fx_hyperspace": the windows in batches of up to 64 quads sharing one texture (one animation
// frame), then one line loop per gate and outline texture. `LineWidth` is evaluated and handed on
// but never applied: line widths above 1 are not portable.
#pragma once

#include <vector>

#include "Source/Render/FxGL/FXHyperspace.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxVertex.h"

class FXShader;
class Texture;
class TextureAnim;

namespace FXHyperspace {

// Where the gates go: the device, or a test that records them.
class GateSink {
public:
    virtual ~GateSink() = default;
    // Binds a texture with the shader's blending (the windows), or the shader's own texture (time 0).
    virtual void Apply(FXShader* shader, Texture* texture) = 0;
    virtual void Triangles(const FatVertex* vertices, int count) = 0;
    virtual void LineLoop(const FatVertex* vertices, int count) = 0;
};

class Renderer : public RendererTextures {
public:
    static constexpr int kBatchQuads = 64;
    // Fat vertex parts: position, colour, first texture coordinates.
    static constexpr int kFatLayout = FAT_Pos3 | FAT_Rgba | FAT_Uv0;

    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void End();
    // The windows, then the outlines, of the collected gates into the sink.
    void Draw(GateSink& sink);

    // The six vertices (two triangles) of a gate's window and the six of its outline loop.
    static void WindowQuad(const Parms& p, FatVertex (&out)[6]);
    static void Outline(const Parms& p, float uOffset, float uRepeat, FatVertex (&out)[6]);


private:
    void DrawWindows(GateSink& sink);
    void DrawOutlines(GateSink& sink, int pass);

    dynHandle m_surface;
};

}  // namespace FXHyperspace
