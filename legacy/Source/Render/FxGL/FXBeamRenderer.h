// The beam renderer of this edition: one per beam type, made at the type's first precache. Begin
// takes the camera's axes and position from the renderer's model-view matrix; each visible beam
// then hands it one record (Display): a ribbon of vertex pairs, or, at and beyond the type's line
// distance, a line of single vertices, its inner points displaced by noise that halves at each
// level of a midpoint subdivision and bent by the arc. End draws the records through the renderer
// table, each as a triangle or line strip, with depth writes off and the line state put back.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/Objects/FatVertex.h"

class FXShader;
class Texture;
class TextureAnim;

namespace FXBeam {

// One beam to draw this frame.
struct Record {
    // 2 x 10 + 2 for the most segments a type can ask for, with room to spare.
    static constexpr int kMaxVertices = 32;
    FatVertex vertices[kMaxVertices];
    int count = 0;
    float time = 0.0f;
    bool line = false;
};

// Renderers alive, beams drawn, segments drawn (a line adds its segments, a ribbon twice as many).
struct Stats {
    int renderers = 0;
    int beams = 0;
    int segments = 0;
};

// What the inner vertices of one beam are built from.
struct Coords {
    vector3 side;  // half the ribbon's width across (unused by lines)
    vector4 colour;
    float uRepeat = 1.0f;
    vector3 arc;
    float u0 = 0.0f;
    float uSpan = 1.0f;
    float vTop = 0.0f;
    float vBottom = 1.0f;
    float fade = 1.0f;  // the share of the length after which the beam fades out
};

// Fills the vertex pairs strictly between pairs `first` and `last` (A and B their centres) by
// midpoint subdivision: the middle pair at the mid point moved by the noise (three draws of the
// effects' generator, x, y, z, when the noise is not 0) and bent by arc x (1 - (2t - 1)^2), the
// lower half first with half the noise, then the middle pair, then the upper half.
void BeamCoords(FatVertex* vertices, int first, int last, const vector3& A, const vector3& B, const Coords& c,
                float noise, float t, float h);
// The same for a line: one vertex per point, v in the middle of the texture.
void BeamCoordsLine(FatVertex* vertices, int first, int last, const vector3& A, const vector3& B, const Coords& c,
                    float noise, float t, float h);

class Renderer {
public:
    // Position, colour and the first texture coordinates.
    static constexpr uint32_t kFormat = 13;

    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The camera's axes and position; empties the records.
    void Begin();
    // Draws and empties the records.
    void End();
    // The beam object's display: its present values.
    void Queue(const Obj& beam);
    // Builds one record: nothing when the object's scale or length is 0.
    void Display(const Obj& beam, float time, const vector4& colour, float width, float length, float noise,
                 int segments, float uOffset, float uRepeat, const vector3& arc, const vector3& offset, float fade);

    FXShader* GetShader() const { return m_shader; }
    const std::vector<Record>& Records() const { return m_records; }
    const vector3& Eye() const { return m_eye; }
    const vector3& Back() const { return m_back; }

    static Stats s_stat;

private:
    const Type* m_type;
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    FXShader* m_shader = nullptr;
    vector3 m_right = vector3(1.0f, 0.0f, 0.0f);
    vector3 m_up = vector3(0.0f, 1.0f, 0.0f);
    vector3 m_back = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_eye = vector3(0.0f, 0.0f, 0.0f);
    std::vector<Record> m_records;
};

}  // namespace FXBeam
