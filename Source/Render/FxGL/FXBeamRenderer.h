// The beam renderer: one per beam type, made at the type's first precache. Between Begin and End
// each visible beam hands it one strip (Queue), which End draws through the surface
// "fx_beam_basic".
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXBeam.h"
#include "Source/Render/GL/gfxHeap.h"

class FXShader;
class Texture;
class TextureAnim;

namespace FXBeam {

// One strip's vertices: 12 floats each, at most 2 x 15 + 2.
struct Strip {
    static constexpr int kVertexFloats = 12;
    static constexpr int kMaxVertices = 32;
    float vertices[kMaxVertices][kVertexFloats] = {};
    uint16_t count = 0;
    float elapsed = 0.0f;
};

// What one displayed beam hands its renderer.
struct Parms {
    vector3 origin = vector3(0, 0, 0);
    vector3 axis = vector3(0, 0, 1);  // the object's Z row
    float baseLength = 1.0f;
    float scale = 1.0f;
    float elapsed = 0.0f;
    State state;
    float noiseAmplitude = 0.0f;
    float fadePosition = 1.0f;
};

// Texture corners and blending flags a strip is built with.
struct Look {
    float u0 = 0.0f, span = 1.0f, vA = 1.0f, vB = 0.0f;
    float alphaSource = 1.0f, destination = 1.0f;
};

// Builds a beam's strip seen from `eye`: 2 x segments + 2 vertices (pairs: P + S with vA, P - S
// with vB), the inner pairs by the jittered, bent halving. Draws 3 random numbers per inner pair
// when the noise amplitude is not 0. False (nothing built) with scale 0 or base length 0.
bool BuildStrip(const Parms& p, const Look& look, const vector3& eye, Strip& out);

class Renderer {
public:
    static constexpr int kRawLayout = 209;

    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Begin();
    void End();
    void Queue(const Obj& beam);

    FXShader* GetShader() const { return m_shader; }
    const vector3& Eye() const { return m_eye; }
    const std::vector<Strip>& Queued() const { return m_queue; }
    size_t QueuedCount() const { return m_used; }

private:
    const Type* m_type;
    Texture* m_texture = nullptr;
    TextureAnim* m_animation = nullptr;
    FXShader* m_shader = nullptr;
    dynHandle m_surface;
    dynHandle m_sceneDepth;
    vector3 m_eye = vector3(0, 0, 0);
    // Emptied, not freed, between frames: m_used strips of m_queue are this frame's.
    std::vector<Strip> m_queue;
    size_t m_used = 0;
};

}  // namespace FXBeam
