// This edition's cinematic debugging: the 3-D view of the playing cinematic's paths, leaders and
// cameras drawn into the world through the renderer's table, the 2-D view of its curves and clock
// over the screen, and the author's controls the "luanisdebug" library calls. Drawing only reads
// the cinematic.
#include "Source/Engine/NIS/NISDebug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Source/Engine/Ent.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Mesh.h"

namespace {

// The renderer capabilities the debug views switch off.
constexpr unsigned kDebugFaceCulling = 3;
constexpr unsigned kDebugLightingCap = 4;
constexpr unsigned kDebugBlending = 6;
constexpr unsigned kDebugTexturing = 8;
// Used for the cone, the target line and the flat quads, whose vertices all come from
// ColouredVertex().
constexpr uint32_t kConeVertexFormat = 5;
constexpr float kPi = 3.14159265358979f;

// Row-vector layout: the rotation fills the upper 3x3 and the translation goes in the last row, so
// a position of (10, 0, 5) puts 10 in m(3, 0) and 5 in m(3, 2). The remaining elements keep their
// identity values.
matrix4 Placement(const vector3& position, const matrix3& orientation)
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

FatVertex ColouredVertex(const vector3& p, const vector4& colour)
{
    // Zeroed first, so the fields that are not set below hold no stray data.
    FatVertex v = {};
    v.values[kFatPosition] = p.x;
    v.values[kFatPosition + 1] = p.y;
    v.values[kFatPosition + 2] = p.z;
    v.values[kFatPosition + 3] = 1.0f;
    v.values[kFatColour] = colour.x;
    v.values[kFatColour + 1] = colour.y;
    v.values[kFatColour + 2] = colour.z;
    v.values[kFatColour + 3] = colour.w;
    return v;
}

// The plots' flat quads in the current 2-D projection, each in its own colour.
void DrawFlatQuads(const std::vector<MuiFlatQuad>& quads)
{
    if (Core::m_gl == nullptr)
        return;
    for (const MuiFlatQuad& q : quads) {
        // The corners go round the rectangle, not row by row; in any other order the quad would
        // cross itself.
        FatVertex quad[4] = {ColouredVertex(vector3(q.x0, q.y0, 0.0f), q.colour),
                             ColouredVertex(vector3(q.x1, q.y0, 0.0f), q.colour),
                             ColouredVertex(vector3(q.x1, q.y1, 0.0f), q.colour),
                             ColouredVertex(vector3(q.x0, q.y1, 0.0f), q.colour)};
        Core::m_gl->renderPrimitive(quadPrim, 4, quad, kConeVertexFormat);
    }
}

// The key times and values a curve spans; false without keys.
bool CurveRange(const AnimCurve* curve, float& first, float& last, float& lowest, float& highest)
{
    // The four outputs are left untouched on this path, so a caller must test the result before
    // reading them.
    if (curve == nullptr || curve->keys.empty())
        return false;
    // Seeded from the first key and not from zero, so that a curve whose values run from 5 to 9
    // does not report a lowest value of 0.
    first = last = curve->keys.front().time;
    lowest = highest = curve->keys.front().value;
    // Every key is examined, so the range does not depend on the order of the keys. Keys (0, 2),
    // (1, -1) and (3, 5) give times 0 to 3 and values -1 to 5.
    for (const auto& key : curve->keys) {
        first = std::min(first, key.time);
        last = std::max(last, key.time);
        lowest = std::min(lowest, key.value);
        highest = std::max(highest, key.value);
    }
    return true;
}

}  // namespace

// What the last drawing produced: visualize2D() rebuilds the quads and the time line on each call,
// and visualize3D() counts its items afresh.
std::vector<MuiFlatQuad> NISDebug::s_lastPlots;
char NISDebug::s_lastTimeLine[32] = {};
int NISDebug::s_last3DItems = 0;

// Accepts only the path that the selected follower's leader runs on. With no follower selected
// nothing passes, which differs from handing the drawing methods a null predicate: that lets every
// path through.
bool NISDebug::SelectedMotionPathPred::Test(const MotionPath* path) const
{
    if (m_follower == nullptr || path == nullptr)
        return false;
    const MotionLeader* leader = m_follower->getLeader();
    return leader != nullptr && leader->getMotionPath() == path;
}

// Compares identity, not names, so a leader that lost its name to a later one does not match its
// successor.
bool NISDebug::SelectedLeaderPred::Test(const MotionLeader* leader) const
{
    return m_follower != nullptr && leader != nullptr && m_follower->getLeader() == leader;
}

// ---- 3-D ----

void NISDebug::visualize3D(NIS& nis)
{
    // Reset before the renderer is tested, so a call without a renderer leaves 0 and not the
    // previous count.
    s_last3DItems = 0;
    if (Core::m_gl == nullptr)
        return;
    rndTable& gl = *Core::m_gl;
    // The state is read before anything is changed, because the same table is handed back to the
    // caller's drawing at the end.
    const vector4 colour = gl.getVertexColour();
    const bool lighting = gl.getCap(kDebugLightingCap);
    const bool blending = gl.getCap(kDebugBlending);
    const bool texturing = gl.getCap(kDebugTexturing);
    const bool culling = gl.getCap(kDebugFaceCulling);
    // White is the colour the path polylines pick up through getVertexColour(); the cameras bring
    // their own.
    gl.setVertexColour(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    gl.setCap(kDebugLightingCap, false);
    gl.setCap(kDebugBlending, false);
    gl.setCap(kDebugTexturing, false);
    gl.setCap(kDebugFaceCulling, false);

    // May be null; the two predicates then reject everything, so no path or leader is drawn while
    // the cameras still are.
    NISFollower* selected = findSelectedFollower(nis);
    const SelectedMotionPathPred paths(selected);
    const SelectedLeaderPred leaders(selected);
    if (s_visualize3D[V3D_Paths])
        visualizePaths3D(nis, &paths);
    if (s_visualize3D[V3D_Leaders])
        visualizeLeaders3D(nis, &leaders);
    if (s_visualize3D[V3D_Cameras])
        visualizeCameras3D(nis);

    // Put back to the saved values and not simply switched on, since a capability may have been
    // off already. A return added between the saving and this point would leak the debug state
    // into later drawing.
    gl.setVertexColour(colour);
    gl.setCap(kDebugLightingCap, lighting);
    gl.setCap(kDebugBlending, blending);
    gl.setCap(kDebugTexturing, texturing);
    gl.setCap(kDebugFaceCulling, culling);
}

void NISDebug::visualizePaths3D(NIS& nis, const SelectedMotionPathPred* pred)
{
    if (Core::m_gl == nullptr)
        return;
    rndTable& gl = *Core::m_gl;
    for (const auto& [name, path] : nis.paths()) {
        if (pred != nullptr && !pred->Test(path.get()))
            continue;
        gl.pushMatrix();
        // The curve's points are relative to the cinematic's origin, so its placement is
        // multiplied in before they are drawn.
        gl.multMatrix(Placement(nis.getOrigin(), nis.getOriginOrient()));
        if (Curve3D* curve = path->getCurve3D()) {
            // Has to come before the samples are read, as they are what this call leaves behind.
            curve->draw(200.0f);
            // The polyline the curve keeps of its last drawing.
            if (auto* nurbs = dynamic_cast<NURBSCurve*>(curve); nurbs != nullptr && nurbs->sampleCount() > 1) {
                // Copied into full vertices because renderPrimitive() is given an array of
                // FatVertex here; the fourth component of a sample is dropped. A curve with fewer
                // than two samples gets no strip, as it has no segment to show.
                std::vector<FatVertex> strip(nurbs->sampleCount());
                for (uint32_t i = 0; i < nurbs->sampleCount(); ++i) {
                    const vector4& s = nurbs->samples()[i];
                    strip[i] = ColouredVertex(vector3(s.x, s.y, s.z), gl.getVertexColour());
                }
                gl.renderPrimitive(lineStripPrim, int(strip.size()), strip.data(), kVertexPosition);
            }
        }
        gl.popMatrix();
        // Counts paths that passed the predicate, including one that has no curve to draw.
        ++s_last3DItems;
    }
}

void NISDebug::visualizeLeaders3D(NIS& nis, const SelectedLeaderPred* pred)
{
    if (Core::m_gl == nullptr)
        return;
    rndTable& gl = *Core::m_gl;
    for (const auto& [name, leader] : nis.leaders()) {
        if (pred != nullptr && !pred->Test(leader.get()))
            continue;
        const Ent* point = leader->leaderPoint();
        if (point == nullptr)
            continue;
        gl.pushMatrix();
        // The point's interpolated placement is used alone: unlike the paths, a leader does not
        // have the cinematic's origin multiplied in here.
        gl.multMatrix(Placement(point->getInterpolData().getInterpolPosition(),
                                point->getInterpolData().getInterpolCoordSys()));
        renderAxis(vector3(0.0f, 0.0f, 0.0f), 1000.0f);
        gl.popMatrix();
        ++s_last3DItems;
    }
}

void NISDebug::visualizeCameras3D(NIS& nis)
{
    if (Core::m_gl == nullptr)
        return;
    rndTable& gl = *Core::m_gl;
    const MotionCamera* current = nis.getCurrentCamera();
    for (const auto& [name, camera] : nis.cameras()) {
        const bool isCurrent = camera.get() == current;
        // Green marks the current camera and dark red the others; with a null current camera they
        // are all dark red.
        const vector4 colour = isCurrent ? vector4(0.0f, 1.0f, 0.0f, 1.0f) : vector4(0.5f, 0.0f, 0.0f, 1.0f);
        vector3 eye;
        matrix3 eyeOrient;
        camera->getEyeInterpolPosition(eye);
        camera->getEyeInterpolCoordSys(eyeOrient);
        gl.pushMatrix();
        gl.multMatrix(Placement(eye, eyeOrient));
        // Saved for each camera and restored before the axis and the target line, so those two are
        // drawn with the caller's depth and fill settings.
        const ComparisonFunc depthFunc = gl.getDepthFunc();
        const unsigned fill = gl.getPolyFill();
        const bool depthWrite = gl.getDepthWrite();
        gl.setDepthFunc(ComparisonFunc(519));
        gl.setPolyFill(2304);
        gl.setDepthWrite(false);
        // The viewing cone: its apex ahead of the eye and five points round its rim.
        FatVertex fan[7];
        // Seven vertices: the apex, 100 units along the eye's local z axis, then the rim at z = 0.
        fan[0] = ColouredVertex(vector3(0.0f, 0.0f, 100.0f), colour);
        for (int k = 0; k < 6; ++k) {
            // The angle steps by -72 degrees and k % 5 brings the sixth point back to the first,
            // closing the fan. With a radius of 50, k = 0 gives (0, 50), k = 1 about (-47.6,
            // 15.5), and k = 5 gives (0, 50) again.
            const float a = -72.0f * float(k % 5) * kPi / 180.0f;
            fan[1 + k] = ColouredVertex(vector3(50.0f * std::sin(a), 50.0f * std::cos(a), 0.0f), colour);
        }
        gl.renderPrimitive(triangleFanPrim, 7, fan, kConeVertexFormat);
        const unsigned cull = gl.getCullMode();
        gl.setCullMode(2560);
        // Skips the apex and draws the six rim points as the flat base of the cone. The cull mode
        // is changed for this one call only.
        gl.renderPrimitive(polygonPrim, 6, fan + 1, kConeVertexFormat);
        gl.setCullMode(cull);
        gl.setPolyFill(fill);
        gl.setDepthFunc(depthFunc);
        gl.setDepthWrite(depthWrite);
        if (isCurrent)
            renderAxis(vector3(0.0f, 0.0f, 0.0f), 100.0f);
        gl.popMatrix();
        vector3 target;
        if (camera->getTarget() != nullptr && camera->getTargetInterpolPosition(target)) {
            // Drawn after popMatrix() because eye and target are both positions outside the
            // camera's own frame; under the eye's placement they would be transformed a second
            // time.
            FatVertex line[2] = {ColouredVertex(eye, colour), ColouredVertex(target, colour)};
            gl.renderPrimitive(linePrim, 2, line, kConeVertexFormat);
        }
        ++s_last3DItems;
    }
}

// ---- 2-D ----

void NISDebug::visualize2D(NIS& nis)
{
    // Emptied even without a renderer: the plots are still gathered in that case, and only
    // DrawFlatQuads() does nothing.
    s_lastPlots.clear();
    rndTable* gl = Core::m_gl;
    bool texturing = false, lighting = false;
    vector4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (gl != nullptr) {
        texturing = gl->getCap(kDebugTexturing);
        lighting = gl->getCap(kDebugLightingCap);
        gl->setCap(kDebugTexturing, false);
        gl->setCap(kDebugLightingCap, false);
        colour = gl->getVertexColour();
    }
    NISFollower* selected = findSelectedFollower(nis);
    const SelectedLeaderPred leaders(selected);
    const SelectedMotionPathPred paths(selected);
    if (s_visualize2D[V2D_Followers]) {
        // The followers' quads come back as a result, whereas the leader and camera methods append
        // to s_lastPlots themselves. All of them are then drawn in one pass, in the order they
        // were added.
        std::vector<MuiFlatQuad> plots = visualizeFollowers2D(nis);
        s_lastPlots.insert(s_lastPlots.end(), plots.begin(), plots.end());
    }
    if (s_visualize2D[V2D_Leaders])
        visualizeLeaders2D(nis, &leaders);
    if (s_visualize2D[V2D_Cameras])
        visualizeCameras2D(nis);
    // The paths add no quads: each curve's own visualize() is called at once, ahead of the pass
    // below.
    if (s_visualize2D[V2D_Paths])
        visualizePaths2D(nis, &paths);
    if (!s_lastPlots.empty())
        DrawFlatQuads(s_lastPlots);
    // Composed whether or not a font system exists. The field is eight wide, so 12.5 is printed as
    // 12.50 behind three padding spaces and the digits stay aligned as the clock runs.
    std::snprintf(s_lastTimeLine, sizeof s_lastTimeLine, "Time: %8.2f", static_cast<double>(nis.getTime()));
    if (FontSystem* fonts = FontSystem::instance()) {
        // The font settings changed below are bracketed by this call and its counterpart with
        // false, so both must stay on the same path.
        fonts->stateSaver(true);
        fonts->setAll(true);
        fonts->setFont("default");
        fonts->setJustification(FontSystem::Left);
        fonts->setColour(vector4(1, 1, 1, 1));
        fonts->print(0.0f, 0.0f, s_lastTimeLine);
        fonts->setAll(false);
        fonts->stateSaver(false);
    }
    // Restored last, after the curves, the quads and the text have been drawn; without a renderer
    // nothing was saved.
    if (gl != nullptr) {
        gl->setCap(kDebugTexturing, texturing);
        gl->setCap(kDebugLightingCap, lighting);
        gl->setVertexColour(colour);
    }
}

void NISDebug::visualizeLeaders2D(NIS& nis, const SelectedLeaderPred* pred)
{
    for (const auto& [name, leader] : nis.leaders()) {
        if (pred != nullptr && !pred->Test(leader.get()))
            continue;
        // Every accepted leader is plotted in the same rectangle. A predicate lets at most one
        // through, as a leader has a single place in the table; with a null predicate the plots
        // lie over one another.
        std::vector<MuiFlatQuad> plots = motionNodePlot(*leader, nis.getTime(), 0.0f, 0.25f, 0.25f, 0.25f);
        s_lastPlots.insert(s_lastPlots.end(), plots.begin(), plots.end());
    }
}

void NISDebug::visualizeCameras2D(NIS& nis)
{
    const MotionCamera* camera = nis.getCurrentCamera();
    // A camera is plotted through its eye node, so both the camera and its eye must exist.
    if (camera == nullptr || camera->getEye() == nullptr)
        return;
    std::vector<MuiFlatQuad> plots = motionNodePlot(*camera->getEye(), nis.getTime(), 0.0f, 0.5f, 0.25f, 0.25f);
    s_lastPlots.insert(s_lastPlots.end(), plots.begin(), plots.end());
}

void NISDebug::visualizePaths2D(NIS& nis, const SelectedMotionPathPred* pred)
{
    for (const auto& [name, path] : nis.paths()) {
        if (pred != nullptr && !pred->Test(path.get()))
            continue;
        AnimCurve* uValue = path->getPositionCurve();
        AnimCurve* twist = path->getTwistCurve();
        float first = 0.0f, last = 0.0f, lowest = 0.0f, highest = 0.0f;
        bool any = false;
        // Either curve may be null or without keys; CurveRange() refuses it and the other one
        // alone sets the range.
        for (AnimCurve* curve : {uValue, twist}) {
            float f, l, lo, hi;
            if (!CurveRange(curve, f, l, lo, hi))
                continue;
            if (!any) {
                // The first usable curve replaces the initial zeros outright; merging with them
                // would stretch the plot towards time 0 and value 0.
                first = f, last = l, lowest = lo, highest = hi;
                any = true;
            } else {
                first = std::min(first, f), last = std::max(last, l);
                lowest = std::min(lowest, lo), highest = std::max(highest, hi);
            }
        }
        if (!any)
            continue;
        // Centred on the middle of the values, half as high again as their whole span each way.
        const float middle = 0.5f * (lowest + highest);
        const float span = highest - lowest;
        // Values from 2 to 6 have middle 4 and span 4, so the plot runs from 0 to 8 and leaves a
        // margin of 2 above and below.
        const float bottom = middle - span, top = middle + span;
        // Both curves get the same rectangle and the same range, so their heights can be compared
        // directly: magenta is the position along the path, cyan the twist.
        if (uValue != nullptr)
            uValue->visualize(0.5f, 0.5f, 0.25f, 0.25f, first, last, bottom, top, 100, nis.getTime(),
                              vector4(1.0f, 0.0f, 1.0f, 1.0f));
        if (twist != nullptr)
            twist->visualize(0.5f, 0.5f, 0.25f, 0.25f, first, last, bottom, top, 100, nis.getTime(),
                             vector4(0.0f, 1.0f, 1.0f, 1.0f));
    }
}

// ---- The author's controls ----

void NISDebug::playTestCinematicAt(const vector3& position, const matrix3& orientation)
{
    NISManager* manager = NISManager::i();
    if (manager == nullptr)
        return;
    // Works as a toggle: a call while the manager is active only stops it, and starting the test
    // cinematic takes a second call.
    if (manager->isActive()) {
        manager->stop();
        return;
    }
    // play() finds only cinematics that are already loaded. For any other name it logs the fact
    // and returns 0, which is ignored here.
    manager->play(manager->getTestFile().c_str(), position, orientation);
}

void NISDebug::cameraRelease()
{
    if (NISManager* manager = NISManager::i())
        manager->freeCamera(!manager->isCameraFree());
}
