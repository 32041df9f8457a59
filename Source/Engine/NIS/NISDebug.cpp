#include "Source/Engine/NIS/NISDebug.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/Objects/FontSystem.h"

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

void Seek(float dt)
{
    if (NISManager* manager = NISManager::i())
        manager->seekForward(dt);
}

void PlayTestFileAt(const vector3& position, const matrix3& orientation)
{
    NISManager* manager = NISManager::i();
    if (manager == nullptr)
        return;
    if (manager->isActive()) {
        manager->stop();
        return;
    }
    manager->play(manager->getTestFile().c_str(), position, orientation, false);
}

matrix4 Transform(const vector3& position, const matrix3& orientation)
{
    matrix4 m = matrix4::ident;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) = orientation(r, c);
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    return m;
}

const vector4 kAxisColours[3] = {vector4(1, 0, 0, 1), vector4(0, 1, 0, 1), vector4(0, 0, 1, 1)};

}  // namespace

bool NISDebug::s_visualize2D[NISDebug::kV2DCount] = {false, false, false, false, false};
bool NISDebug::s_visualize3D[NISDebug::kV3DCount] = {false, false, false};
const Selection* (*NISDebug::s_selection)() = &InterfaceSelection;
std::vector<MuiFlatQuad> NISDebug::s_lastPlots;
char NISDebug::s_lastTimeLine[32] = {};
int NISDebug::s_last3DItems = 0;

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

MotionFollowerBase* NISDebug::findSelectedFollower(NIS& nis)
{
    for (const auto& [name, follower] : nis.followers())
        if (Selected(follower->getEnt()))
            return follower.get();
    return nullptr;
}

void NISDebug::visualize3D(NIS& nis)
{
    s_last3DItems = 0;
    MotionFollowerBase* selected = findSelectedFollower(nis);
    if (selected == nullptr)
        return;
    // The debug lines' state: cull off, no depth write.
    contextState state;
    state.mask = 5;
    state.cull = static_cast<stateCull>(1);
    state.fill = static_cast<stateFill>(1);
    GFX_globalSetState(&state, true);
    if (s_visualize3D[V3D_Paths]) {
        GFX_matrixPush();
        GFX_matrixMultMatrix(Transform(nis.getOrigin(), nis.getOriginOrient()));
        selected->draw3d(200, nis.getOrigin(), nis.getOriginOrient());
        GFX_matrixPop();
        ++s_last3DItems;
    }
    if (s_visualize3D[V3D_Leaders])
        if (MotionLeader* leader = selected->getLeader())
            if (Ent* point = leader->getEnt()) {
                const vector3 at = point->getInterpolData().getInterpolPosition();
                const matrix3& orient = point->getInterpolData().getInterpolCoordSys();
                for (int axis = 0; axis < 3; ++axis) {
                    DebugRender::Line line;
                    line.start = at;
                    line.end = at + vector3(orient(axis, 0), orient(axis, 1), orient(axis, 2)) * 1000.0f;
                    line.colour = kAxisColours[axis];
                    DebugRender::Draw(line, "NISDebug");
                }
                ++s_last3DItems;
            }
    GFX_globalSetState(&state, false);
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
                    quads.push_back({px - pixel, py - pixel, px + pixel, py + pixel, kAxisColours[axis]});
                } else {
                    quads.push_back({lastX, std::min(lastY, py) - pixel, px + pixel, std::max(lastY, py) + pixel,
                                     kAxisColours[axis]});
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

void NISDebug::visualize2D(NIS& nis)
{
    s_lastPlots.clear();
    MotionFollowerBase* selected = findSelectedFollower(nis);
    auto append = [](std::vector<MuiFlatQuad> more) { s_lastPlots.insert(s_lastPlots.end(), more.begin(), more.end()); };
    if (s_visualize2D[V2D_Followers])
        for (const auto& [name, follower] : nis.followers())
            if (Selected(follower->getEnt()))
                append(motionNodePlot(*follower, nis.getTime(), 0.0f, 0.0f, 0.25f, 0.25f));
    if (s_visualize2D[V2D_Leaders] && selected != nullptr)
        if (MotionLeader* leader = selected->getLeader())
            append(motionNodePlot(*leader, nis.getTime(), 0.0f, 0.25f, 0.25f, 0.25f));
    if (s_visualize2D[V2D_Cameras])
        if (MotionCameraBase* camera = nis.getCurrentCamera())
            if (MotionFollowerBase* eye = camera->getEye())
                append(motionNodePlot(*eye, nis.getTime(), 0.0f, 0.5f, 0.25f, 0.25f));
    if (!s_lastPlots.empty())
        muiDrawFlatQuads(s_lastPlots);
    std::snprintf(s_lastTimeLine, sizeof s_lastTimeLine, "Time: %8.2f", static_cast<double>(nis.getTime()));
    if (FontSystem* fonts = FontSystem::instance()) {
        fonts->stateSaver(true);
        fonts->setAll(true);
        fonts->setFont("default", 10);
        fonts->setJustification(FontSystem::Left);
        fonts->setColour(vector4(1, 1, 1, 1));
        fonts->print(0.0f, 0.0f, s_lastTimeLine);
        fonts->setAll(false);
        fonts->stateSaver(false);
    }
}

void NISDebug::play() { PlayTestFileAt(vector3::zero, matrix3::ident); }

void NISDebug::playRelative()
{
    const Selection* selection = s_selection != nullptr ? s_selection() : nullptr;
    if (selection == nullptr || selection->size() != 1)
        return;
    const Ent* object = *selection->begin();
    if (object == nullptr)
        return;
    PlayTestFileAt(object->getPosition(), object->getCoordSys());
}

void NISDebug::rewind() { Seek(-1.0f); }
void NISDebug::rewindLots() { Seek(-10.0f); }
void NISDebug::jumpForward() { Seek(1.0f); }
void NISDebug::jumpForwardLots() { Seek(10.0f); }

void NISDebug::cameraRelease()
{
    NISManager* manager = NISManager::i();
    if (manager == nullptr)
        return;
    const bool free = !manager->isCameraFree();
    manager->freeCamera(free);
    if (MainUI::isCreated())
        MainUI::i()->enableMainUI(free);
}

void NISDebug::pauseToggle()
{
    if (NISManager* manager = NISManager::i())
        manager->pauseToggle();
}

void NISDebug::showInfo() { muiShowNISDebugToggle(); }
