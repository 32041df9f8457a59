// A curve's debug graph through the legacy renderer's table: the curve as a line strip, the graph's
// outline as a line loop, and the key ticks and the time mark as lines, every vertex a 2D position
// in the renderer's vertex colour. Display only: evaluating moves the curve's segment cache, which
// the simulation never reads back as state.
#include <vector>

#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"

namespace {

// The key ticks reach this share of the graph's height up from its bottom.
constexpr float kTickShare = 0.05f;

FatVertex At(float x, float y)
{
    FatVertex vertex{};
    vertex.values[kFatPosition] = x;
    vertex.values[kFatPosition + 1] = y;
    return vertex;
}

}  // namespace

void AnimCurve::visualize(float x, float y, float width, float height, float firstTime, float lastTime, float lowest,
                          float highest, uint32_t samples, float time, const vector4& colour)
{
    if (samples == 0)
        return;
    const float span = lastTime - firstTime;
    const float range = highest - lowest;
    // A graph with no time span or no value range puts everything at its left or bottom edge.
    const auto across = [&](float t) { return x + (span != 0.0f ? (t - firstTime) / span : 0.0f) * width; };
    const auto up = [&](float v) { return y + (range != 0.0f ? (v - lowest) / range : 0.0f) * height; };

    const vector4 saved = gl.getVertexColour();
    gl.setVertexColour(colour);

    std::vector<FatVertex> strip;
    strip.reserve(samples);
    for (uint32_t i = 0; i < samples; ++i) {
        const float t = samples > 1 ? firstTime + span * static_cast<float>(i) / static_cast<float>(samples - 1)
                                    : firstTime;
        strip.push_back(At(across(t), up(evaluate(t))));
    }
    gl.renderPrimitive(lineStripPrim, static_cast<int>(strip.size()), strip.data(), kVertexPosition2);

    const FatVertex outline[4] = {At(x, y), At(x + width, y), At(x + width, y + height), At(x, y + height)};
    gl.renderPrimitive(lineLoopPrim, 4, outline, kVertexPosition2);

    // A tick under each key within the time range, and the time mark across the whole height.
    std::vector<FatVertex> marks;
    const float tick = height * kTickShare;
    const float lo = span >= 0.0f ? firstTime : lastTime;
    const float hi = span >= 0.0f ? lastTime : firstTime;
    for (const AnimKey& key : keys) {
        if (key.time < lo || key.time > hi)
            continue;
        marks.push_back(At(across(key.time), y));
        marks.push_back(At(across(key.time), y + tick));
    }
    if (time >= lo && time <= hi) {
        marks.push_back(At(across(time), y));
        marks.push_back(At(across(time), y + height));
    }
    if (!marks.empty())
        gl.renderPrimitive(linePrim, static_cast<int>(marks.size()), marks.data(), kVertexPosition2);

    gl.setVertexColour(saved);
}
