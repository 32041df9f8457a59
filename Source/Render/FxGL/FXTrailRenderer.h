// The trail renderer: one per trail type, made at the type's first precache. Between Begin and End
// each visible trail hands it its segments (Queue); End draws each as one strip through the
// surface "fx_trail_basic".
#pragma once

#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXTrail.h"
#include "Source/Render/GL/gfxHeap.h"

class FXShader;
class Texture;

namespace FXTrail {

// One strip vertex: position with the segment's half width as w, colour, texture coordinates and
// the two blend flags (source alpha; a destination that is not zero).
struct Vertex {
    float x, y, z, w;
    float r, g, b, a;
    float u, v;
    float alphaSource, destination;
};
static_assert(sizeof(Vertex) == 12 * sizeof(float), "a trail vertex is twelve floats");

// Where the strips go: the device, or a test that records them.
class StripSink {
public:
    virtual ~StripSink() = default;
    virtual void Strip(const Vertex* vertices, int count) = 0;
};

class Renderer {
public:
    // Raw vertex bits: position, colour, two texture coordinate pairs.
    static constexpr int kRawLayout = 209;

    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Begin();
    void End();
    // Queues the trail (it must not change before End); fewer than two segments queue nothing.
    void Queue(const std::vector<Segment>& segments, float length);

    // The strip of one trail, two vertices a segment, newest first (out is resized). A trail whose
    // segments all share one time (its first update) takes the head colour and u 0 throughout.
    static void BuildStrip(const Type& type, const std::vector<Segment>& segments, float length,
                           const vector3& viewDirection, float alphaSource, float destination,
                           std::vector<Vertex>& out);
    // Draws the queued trails into the sink, in queue order; nothing without a texture to draw with.
    void Draw(StripSink& sink);

    FXShader* GetShader() const { return m_shader; }
    const vector3& ViewDirection() const { return m_view; }
    size_t QueuedCount() const { return m_queue.size(); }
    void ResetStats() { m_stripsDrawn = 0; }
    int StripsDrawn() const { return m_stripsDrawn; }

private:
    struct Queued {
        const std::vector<Segment>* segments;
        float length;
    };
    const Type* m_type;
    Texture* m_texture = nullptr;
    FXShader* m_shader = nullptr;
    dynHandle m_surface;
    vector3 m_view = vector3(0.0f, 0.0f, 1.0f);
    std::vector<Queued> m_queue;
    int m_stripsDrawn = 0;
};

}  // namespace FXTrail
