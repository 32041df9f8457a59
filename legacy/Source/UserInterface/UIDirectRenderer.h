// The legacy interface's one render proxy: each primitive is drawn at once through the renderer's
// table (Core::m_gl) with the render state the screen manager set up for the interface draw. Quads
// may be scissored by the clip rectangle (lines and bordered rectangles switch it on around their
// quads); flagged textured quads run the passes of the "blackAndWhite" compound block; texts print
// their compiled labels through the font system. Every drawing operation is timed into its
// statistics entry, which RenderBegin clears, so the statistics describe the last interface draw.
//
// The screen manager owns the one instance and installs it for each interface draw. Game thread
// only; the statistics are not locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/UserInterface/RenderUIPrim.h"

class ClipRect;
class CompoundStateBlock;

class UIDirectRenderer : public UIRenderProxy {
public:
    struct StatEntry {
        std::string name;
        int32_t count = 0;
        float time = 0.0f;  // milliseconds
    };
    static constexpr int kShaderTypes = 1;

    // Finds the "blackAndWhite" block through the state block manager (none without a manager).
    UIDirectRenderer();
    ~UIDirectRenderer() override;
    UIDirectRenderer(const UIDirectRenderer&) = delete;
    UIDirectRenderer& operator=(const UIDirectRenderer&) = delete;

    void RenderBegin() override;
    void RenderEnd() override {}
    void RenderQuad(FatVertex* vertices) override;
    void RenderQuad(FatVertex* vertices, Texture* texture) override;
    // Without the shader's block the quad is drawn as a plain textured one: a picture in colour
    // rather than none.
    void RenderQuad(FatVertex* vertices, Texture* texture, ShaderType shader) override;
    void RenderText(const UI::NewText& text, unsigned long label) override;
    void RenderText(float x, float y, const char* text, UIText& style) override;
    void RenderLine(FatVertex* vertices) override;
    void RenderCustom(const UICustom* custom) override;
    void EnableClipping(const vector4& rect) override;
    void DisableClipping() override;

    // The label of a text with that look (what RenderText of a text does).
    void RenderText(const UITextLook& look, unsigned long label);

    bool ClippingEnabled() const { return m_clippingEnabled; }
    const ClipRect& Clip() const { return *m_clipRect; }
    CompoundStateBlock* ShaderBlock(ShaderType shader) const;

    // "untex quad", "tex quad", "wchar text", "wchar text fancy", "char text", "line", "custom"
    // (empty until the first RenderBegin).
    static const std::vector<StatEntry>& GetStat();
    // Makes the seven entries when there are none, then zeroes every count and total.
    static void InitStats();

private:
    // The scissor of the clip rectangle around one quad's draw, while clipping is on.
    class ClipScope {
    public:
        explicit ClipScope(const UIDirectRenderer& owner);
        ~ClipScope();
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

    private:
        ClipRect* m_clip;
    };

    void DrawTextured(FatVertex* vertices);

    bool m_clippingEnabled = false;
    ClipRect* m_clipRect;
    CompoundStateBlock* m_compoundBlocks[kShaderTypes] = {};
};
