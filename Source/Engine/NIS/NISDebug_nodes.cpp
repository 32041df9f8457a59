// What both editions' cinematic debugging shares: the display switches, the selected follower and
// the curve plots of a motion node and of the selected followers.
#include "Source/Engine/NIS/NISDebug.h"

#include <algorithm>
#include <limits>

#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"

namespace {

const Selection* InterfaceSelection()
{
    MainUIImpl* ui = MainUIImpl::i();
    return ui != nullptr ? &ui->m_selector.getSelected() : nullptr;
}

bool Selected(const Ent* ent)
{
    const Selection* selection = NISDebug::s_selection != nullptr ? NISDebug::s_selection() : nullptr;
    if (selection == nullptr || ent == nullptr)
        return false;
    for (const Ent* member : *selection)
        if (member == ent)
            return true;
    return false;
}

// The x, y and z curves of a plot.
const vector4 kCurveColours[3] = {vector4(1, 0, 0, 1), vector4(0, 1, 0, 1), vector4(0, 0, 1, 1)};

}  // namespace

bool NISDebug::s_visualize2D[NISDebug::kV2DCount] = {false, false, false, false, false};
bool NISDebug::s_visualize3D[NISDebug::kV3DCount] = {false, false, false};
const Selection* (*NISDebug::s_selection)() = &InterfaceSelection;

void NISDebug::enable2D(int index, bool on)
{
    if (index >= 0 && index < kV2DCount)
        s_visualize2D[index] = on;
}

void NISDebug::enable3D(int index, bool on)
{
    if (index >= 0 && index < kV3DCount)
        s_visualize3D[index] = on;
}

void NISDebug::enable3DAll(bool)
{
    for (bool& on : s_visualize3D)
        on = true;
}

bool NISDebug::is2D(int index) { return index >= 0 && index < kV2DCount && s_visualize2D[index]; }
bool NISDebug::is3D(int index) { return index >= 0 && index < kV3DCount && s_visualize3D[index]; }

NISFollower* NISDebug::findSelectedFollower(NIS& nis)
{
    for (const auto& [name, follower] : nis.followers())
        if (Selected(follower->getEnt()))
            return follower.get();
    return nullptr;
}

std::vector<MuiFlatQuad> NISDebug::motionNodePlot(const MotionNode& node, float time, float x, float y, float width,
                                                  float height)
{
    std::vector<MuiFlatQuad> quads;
    for (int set = 0; set < 2; ++set) {
        AnimCurve* curves[3];
        for (unsigned i = 0; i < 3; ++i)
            curves[i] = set == 0 ? node.getNodeTranslationCurve(i) : node.getNodeRotationCurve(i);
        float lo = std::numeric_limits<float>::max(), hi = -lo, t0 = lo, t1 = -lo;
        for (AnimCurve* curve : curves) {
            if (curve == nullptr)
                continue;
            for (int32_t k = 0; k < curve->keyCount; ++k) {
                lo = std::min(lo, curve->getKeyValue(static_cast<unsigned>(k)));
                hi = std::max(hi, curve->getKeyValue(static_cast<unsigned>(k)));
                t0 = std::min(t0, curve->getKeyTime(static_cast<unsigned>(k)));
                t1 = std::max(t1, curve->getKeyTime(static_cast<unsigned>(k)));
            }
        }
        if (!(t1 >= t0) || !(hi >= lo))
            continue;
        // Centre ± the full range, so that the plot keeps clear of the panel's edges.
        const float centre = (lo + hi) / 2.0f, range = std::max(hi - lo, 1e-3f);
        lo = centre - range;
        hi = centre + range;
        const float span = std::max(t1 - t0, 1e-3f);
        const float left = x + width * static_cast<float>(set);
        const float pixel = 0.002f;
        for (int axis = 0; axis < 3; ++axis) {
            AnimCurve* curve = curves[axis];
            if (curve == nullptr)
                continue;
            curve->startEvaluation();
            // A line through the samples: each step from the previous sample to this one is a
            // quad as wide as the step and as tall as the rise, so the plot has no gaps however
            // steep the curve.
            float lastX = 0.0f, lastY = 0.0f;
            for (int sample = 0; sample < 100; ++sample) {
                const float t = t0 + span * static_cast<float>(sample) / 99.0f;
                const float v = std::clamp(curve->evaluate(t), lo, hi);
                const float px = left + width * (t - t0) / span;
                // Screen fractions from the top left to quads from the bottom left.
                const float py = 1.0f - (y + height * (1.0f - (v - lo) / (hi - lo)));
                if (sample == 0) {
                    quads.push_back({px - pixel, py - pixel, px + pixel, py + pixel, kCurveColours[axis]});
                } else {
                    quads.push_back({lastX, std::min(lastY, py) - pixel, px + pixel, std::max(lastY, py) + pixel,
                                     kCurveColours[axis]});
                }
                lastX = px;
                lastY = py;
            }
        }
        const float mark = left + width * std::clamp((time - t0) / span, 0.0f, 1.0f);
        quads.push_back({mark - pixel / 2.0f, 1.0f - (y + height), mark + pixel / 2.0f, 1.0f - y, vector4(1, 1, 1, 1)});
    }
    return quads;
}

std::vector<MuiFlatQuad> NISDebug::visualizeFollowers2D(NIS& nis)
{
    std::vector<MuiFlatQuad> plots;
    for (const auto& [name, follower] : nis.followers())
        if (Selected(follower->getEnt())) {
            std::vector<MuiFlatQuad> more = motionNodePlot(*follower, nis.getTime(), 0.0f, 0.0f, 0.25f, 0.25f);
            plots.insert(plots.end(), more.begin(), more.end());
        }
    return plots;
}
