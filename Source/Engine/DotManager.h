// The batch of dots drawn for far objects: objects queue screen-sized points while the world is
// drawn, and the frame's world render draws them all at once (one draw per scene sub-view and
// surface layer, from one array allocated at start-up). The player's dot-size option and a script
// scale the dots. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"

class DotManager {
public:
    static constexpr uint32_t kMaxPoints = 2048;
    // One queued dot: position, size in pixels, colour (vertex format position + colour, the size
    // riding in the position's fourth component).
    struct Point {
        float x, y, z, size;
        float r, g, b, a;
    };

    // The instance, made (and started) on first use.
    static DotManager* i();
    static void release();
    // A started manager with an empty batch.
    static DotManager* create();
    // The point records, an empty batch, the "ovr_dots" surface instance (with a device) and the
    // resolution scale of the window.
    void startup();
    void shutdown();

    // Queues one dot; a batch holding kMaxPoints - 1 dots is drawn first, so it never holds more.
    // The size is scaled by the resolution scale and the multiplier, the colour's red, green and
    // blue by the colour factor.
    void batchPoint(const vector4& position, const vector4& colour, float size);
    // Draws the dots queued this frame and empties the batch (the resolution scale follows the
    // window first, also with nothing to draw).
    void flushPointBatch();
    void setDotScaleMultiplier(float multiplier) { m_dotScaleMultiplier = multiplier; }
    float dotScaleMultiplier() const { return m_dotScaleMultiplier; }

    // min(width / 1600, height / 900): dots keep their look from the resolution they were tuned at.
    static float resolutionScaleFor(int width, int height);
    float resolutionScale() const { return m_resolutionScale; }
    const Point* points() const { return m_points; }

    uint32_t m_count = 0;
    // The last dot queued as it was given (what the objects' dot tests read back).
    vector4 m_lastPosition;
    vector4 m_lastColour;
    float m_lastSize = 0.0f;
    // Batches drawn (display state of this machine).
    uint32_t m_flushes = 0;
    float m_colourFactor = 1.0f;

private:
    DotManager() = default;
    ~DotManager();
    void refreshResolutionScale();

    Point* m_points = nullptr;
    float m_dotScaleMultiplier = 1.0f;
    float m_resolutionScale = 1.0f;
    dynHandle m_surface = kInvalidHandle;
};

// The application start-up rows of the dots: the instance made (true when it exists) and released.
bool DotManagerStartup();
bool DotManagerShutdown();
