// The hyperspace gate: effect style 7, the flat textured window a ship passes through when it
// enters or leaves hyperspace, framed by a textured outline. A gate is one rectangle in the plane
// of its object's X and Y axes, centred at its offset (in the object's axes, times the object's
// length), with a half width (scale x Width), a half height (height multiplier x Height), a fill
// colour and an edge colour that follow time arrays over its life. The gate's clock runs at the
// object's rate, so a ship's visuals can stretch one gate over a jump of any length; a stop ends
// it at its next update.
//
// All gates of a type are drawn together: the windows in batches of up to 64 quads sharing one
// texture (one animation frame), then one line loop per gate and outline texture. `LineWidth` is
// evaluated and handed on but never applied: line widths above 1 are not portable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"
#include "Source/Render/FxGL/FXRenderedType.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxVertex.h"

class FXShader;
class Texture;
class TextureAnim;

namespace FXHyperspace {

class Obj;
class Renderer;

class Type : public FXRenderedType<Type, Renderer> {
public:
    static constexpr int STYLE = FXManager::STYLE_Hyperspace;
    explicit Type(const char* name);
    ~Type() override;

    int GetStyle() const override { return STYLE; }
    int GetBudget() const override { return 6; }
    float GetMaximumDuration() const override { return duration; }
    void CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                      int n) const override;
    void LinkedFx(std::list<std::string>& names) const override { names.clear(); }
    FX_PROPERTY_ACCESS

    std::vector<TimeFloat> width{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeFloat> height{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeVector3> offset{{0.0f, vector3(0, 0, 0)}, {1.0f, vector3(0, 0, 0)}};
    std::vector<TimeFloat> lineWidth{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeFloat> edgeOffset{{0.0f, 0.0f}, {1.0f, 0.0f}};
    std::vector<TimeFloat> edgeRepeat{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeFloat> edge2Offset{{0.0f, 0.0f}, {1.0f, 0.0f}};
    std::vector<TimeFloat> edge2Repeat{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::vector<TimeColour> colour{{0.0f, vector4(1, 0, 0, 1)}, {1.0f, vector4(0, 1, 0, 1)}};
    std::vector<TimeColour> edgeColour{{0.0f, vector4(1, 1, 1, 1)}, {1.0f, vector4(1, 1, 1, 1)}};
    float duration = 5.0f;
    int blending = 1;
    std::string texture = "Data:art/fx/point.tga";
    std::string edgeTexture = "Data:art/fx/point.tga";
    std::string edgeTexture2 = "Data:art/fx/point.tga";

private:
    FXPropOwner m_props;
};

class Obj : public FXManager::Object {
public:
    Obj(const Type* type, const FXManager::Handle& self, const FXManager::Handle& parent, int n);
    ~Obj() override;
    bool GetOffset(vector3& out) const override
    {
        out = offset;
        return true;
    }
    // Holds only until the next update, which takes the `Offset` array's value.
    void SetOffset(const vector3& o) override { offset = o; }
    float GetHeight() const override { return heightMultiplier; }
    void SetHeight(float h) override { heightMultiplier = h; }
    bool Update(float dt) override;
    void Display(float fade) override;

    // Kept small: the gate shares one block's room with the base object.
    float elapsed = 0.0f;
    float gateWidth = 1.0f;
    float gateHeight = 1.0f;
    float heightMultiplier = 1.0f;
    vector3 offset = vector3(0.0f, 0.0f, 0.0f);
    float edgeOffset[2] = {0.0f, 0.0f};
    float edgeRepeat[2] = {1.0f, 1.0f};
    float lineWidth = 1.0f;
    // The normalised time of the last update, -1 before the first. The colours are read from the
    // type's arrays at that time (so the object fits its block's room): both (0, 0, 0, 0) before
    // the first update.
    float colourTime = -1.0f;

    vector4 Colour() const;
    vector4 EdgeColour() const;

private:
    const Type& gate() const { return *static_cast<const Type*>(type); }
};

// One displayed gate.
struct Parms {
    // The object's rotation rows with the gate centre as translation.
    matrix4 matrix;
    vector4 colour;
    vector4 edgeColour;
    float time = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float edgeOffset[2] = {0.0f, 0.0f};
    float edgeRepeat[2] = {1.0f, 1.0f};
    float lineWidth = 1.0f;
};

// Where the gates go: the device, or a test that records them.
class GateSink {
public:
    virtual ~GateSink() = default;
    // Binds a texture with the shader's blending (the windows), or the shader's own texture (time 0).
    virtual void Apply(FXShader* shader, Texture* texture) = 0;
    virtual void Triangles(const FatVertex* vertices, int count) = 0;
    virtual void LineLoop(const FatVertex* vertices, int count) = 0;
};

class Renderer {
public:
    static constexpr int kBatchQuads = 64;
    // Fat vertex parts: position, colour, first texture coordinates.
    static constexpr int kFatLayout = FAT_Pos3 | FAT_Rgba | FAT_Uv0;

    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Begin();
    void End();
    void Collect(const Parms& p) { m_parms.push_back(p); }
    // The windows, then the outlines, of the collected gates into the sink.
    void Draw(GateSink& sink);

    // The six vertices (two triangles) of a gate's window and the six of its outline loop.
    static void WindowQuad(const Parms& p, FatVertex (&out)[6]);
    static void Outline(const Parms& p, float uOffset, float uRepeat, FatVertex (&out)[6]);

    const std::vector<Parms>& Collected() const { return m_parms; }
    FXShader* GetShader() const { return m_shader; }
    FXShader* GetEdgeShader(int i) const { return m_edgeShader[i]; }

private:
    void DrawWindows(GateSink& sink);
    void DrawOutlines(GateSink& sink, int pass);

    const Type* m_type;
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    FXShader* m_shader = nullptr;
    Texture* m_edgeTexture[2] = {nullptr, nullptr};
    FXShader* m_edgeShader[2] = {nullptr, nullptr};
    dynHandle m_surface;
    std::vector<Parms> m_parms;
};

}  // namespace FXHyperspace
