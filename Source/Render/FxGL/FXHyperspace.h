// The hyperspace gate: effect style 7, the flat textured window a ship passes through when it
// enters or leaves hyperspace, framed by a textured outline. A gate is one rectangle in the plane
// of its object's X and Y axes, centred at its offset (in the object's axes, times the object's
// length), with a half width (scale x Width), a half height (height multiplier x Height), a fill
// colour and an edge colour that follow time arrays over its life. The gate's clock runs at the
// object's rate, so a ship's visuals can stretch one gate over a jump of any length; a stop ends
// it at its next update.
//
// All gates of a type are drawn together by the edition's renderer (FXHyperspaceRenderer.h).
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
    // The radius the gate is culled by (and, where the edition keeps one, collides by): its half
    // diagonal with the offset along Z.
    void UpdateRadius();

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

// What both editions' gate renderers hold: the type's window texture (plain or animated) and its
// two edge textures with their bindings, loaded when the renderer is made and let go with it (the
// edge bindings always add their light: source alpha and one, whatever the type's blending), and
// the records of this frame's visible gates.
class RendererTextures {
public:
    explicit RendererTextures(const Type* type);
    ~RendererTextures();
    RendererTextures(const RendererTextures&) = delete;
    RendererTextures& operator=(const RendererTextures&) = delete;

    // Empties the records.
    void Begin() { m_parms.clear(); }
    // A gate's record of this frame.
    void Collect(const Parms& p) { m_parms.push_back(p); }
    const std::vector<Parms>& Collected() const { return m_parms; }
    FXShader* GetShader() const { return m_shader; }
    FXShader* GetEdgeShader(int i) const { return m_edgeShader[i]; }

protected:
    const Type* m_type;
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    FXShader* m_shader = nullptr;
    Texture* m_edgeTexture[2] = {nullptr, nullptr};
    FXShader* m_edgeShader[2] = {nullptr, nullptr};
    std::vector<Parms> m_parms;
};

// The six corners of a gate's window as two triangles, with their texture coordinates (the
// rectangle's corners -X -Y, -X +Y, +X -Y, +X +Y take (0, 1), (1, 1), (0, 0), (1, 0)), and the six
// corners of an outline loop round the rectangle of a centre, half height vector H and half width
// vector W, with their u, which runs o, o + r/8, o + 3r/8, o + 5r/8, o + 7r/8, o + r once round it
// from the middle of its top edge (centre + H). Both editions' renderers build their vertices from
// these.
void WindowCorners(const Parms& p, vector3 (&corner)[6], float (&u)[6], float (&v)[6]);
void OutlineCorners(const vector3& centre, const vector3& H, const vector3& W, float uOffset, float uRepeat,
                    vector3 (&corner)[6], float (&u)[6]);

}  // namespace FXHyperspace

// The renderer is the edition's own; its users read it through the gate's header.
#include "Source/Render/FxGL/FXHyperspaceRenderer.h"
