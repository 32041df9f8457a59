// The trail renderer of this edition: one per trail type, made at the type's first precache. Begin
// takes the camera's back axis and position from the renderer's model-view matrix; each visible
// trail then hands it its segments and length (Queue); End draws each trail of two segments or more
// through the renderer table as a ribbon (a triangle strip, two vertices a segment) or, at and
// beyond the type's line distance, a line strip through the segments.
#pragma once

#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXTrail.h"
#include "Source/Render/GL/rglTypes.h"
#include "Source/Render/Objects/FatVertex.h"

class FXShader;
class Texture;

namespace FXTrail {

// Renderers alive, trails drawn, vertices drawn.
struct Stats {
    int renderers = 0;
    int trails = 0;
    int vertices = 0;
};

class Renderer {
public:
    // Position, colour and the first texture coordinates.
    static constexpr uint32_t kFormat = 13;

    explicit Renderer(const Type* type);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Begin();
    void End();
    // Queues the trail (its segments must not change before End).
    void Queue(const std::vector<Segment>& segments, float length);

    // The two drawing paths: nothing for fewer than two segments.
    void RenderTrail(const std::vector<Segment>& segments, float length);
    void RenderTrailLine(const std::vector<Segment>& segments, float length);

    // The vertices of a ribbon (two a segment, newest first) or a line (one a segment), as drawn.
    static void BuildRibbon(const Type& type, const std::vector<Segment>& segments, float length,
                            const vector3& back, std::vector<FatVertex>& out);
    static void BuildLine(const Type& type, const std::vector<Segment>& segments, float length,
                          std::vector<FatVertex>& out);

    FXShader* GetShader() const { return m_shader; }
    const vector3& Back() const { return m_back; }
    const vector3& Eye() const { return m_eye; }
    size_t QueuedCount() const { return m_queue.size(); }
    void ResetStats()
    {
        m_stat.trails = 0;
        m_stat.vertices = 0;
    }

    static Stats m_stat;

private:
    struct Queued {
        const std::vector<Segment>* segments;
        float length;
    };
    void Draw(PrimitiveType primitive, const std::vector<FatVertex>& vertices);

    const Type* m_type;
    Texture* m_texture = nullptr;
    FXShader* m_shader = nullptr;
    vector3 m_back = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_eye = vector3(0.0f, 0.0f, 0.0f);
    std::vector<Queued> m_queue;
};

}  // namespace FXTrail
