// The legacy dot batch: coloured points (far ships, pebbles, navigation lights, order-feedback
// marks) queued while the world is drawn and drawn through the renderer's table in as few calls as
// possible. Consecutive points of one point size and one pair of blend factors go out as one draw
// of at most 255 points; a change of size or blending draws what was queued first. The world draw
// flushes once at the end of the frame, the navigation lights after their own points.
//
// One instance, made on first use (i()) or by the start-up row, released by the shut-down row. The
// vertex buffer is allocated once with the manager; adding a point copies its position and colour
// and never allocates. Game thread only; display state, never read by the simulation.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTypes.h"

struct FatVertex;

class DotManager {
public:
    // The vertex buffer's size; a batch draws one fewer.
    static constexpr uint32_t kBufferPoints = 256;
    static constexpr uint32_t kMaxBatch = kBufferPoints - 1;

    // The instance, made on first use.
    static DotManager* i();
    static void release();
    // A manager with an empty batch whose size is -1, so that its first point never flushes.
    static DotManager* create();

    // Queues one point (its position's four floats and its colour); flushes first when the batch
    // holds points of another size or blending, or is full.
    void batchPoint(const vector4& position, const vector4& colour, float size, BlendFunc src, BlendFunc dst);
    // Draws the queued points as one batch through the renderer's table, every setting it changes
    // put back, and empties the batch; nothing at all for an empty batch. Without a table the points
    // are dropped (nothing can draw them).
    void flushPointBatch();

    // Read back (the view's tests and overlays): what is queued now.
    uint32_t count() const { return m_count; }
    float batchSize() const { return m_size; }
    BlendFunc batchSrc() const { return m_src; }
    BlendFunc batchDst() const { return m_dst; }
    const FatVertex* vertices() const { return m_vertices; }
    // One queued point as it was given, with the batch's size and blending.
    struct Point {
        vector3 position;
        vector4 colour;
        float size;
        uint32_t blendSource;
        uint32_t blendDestination;
    };
    std::vector<Point> batched() const;
    // Drops the queued points without drawing them.
    void clear() { m_count = 0; }

private:
    DotManager() = default;
    ~DotManager();
    DotManager(const DotManager&) = delete;
    DotManager& operator=(const DotManager&) = delete;

    FatVertex* m_vertices = nullptr;
    float m_size = -1.0f;
    BlendFunc m_src = srcalphaBlend;
    BlendFunc m_dst = invsrcalphaBlend;
    uint32_t m_count = 0;
};

// The application start-up rows of the dots: the instance made (true when it exists) and released.
bool DotManagerStartup();
bool DotManagerShutdown();
