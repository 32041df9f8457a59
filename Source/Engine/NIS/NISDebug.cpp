/*
 * Draws the debug view of a playing cinematic and toggles its test playback and free camera. The
 * 3D pass draws the selected follower's path and its leader's axes; the 2D pass gathers curve
 * plots and prints the time. Both start by clearing what the previous pass recorded in the shared
 * statics, then consult the display switches. The playback and camera controls go through the
 * manager and do nothing without one.
 */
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

// Rows 0 to 2 hold the axes and row 3 the position, for row vectors: with the identity and
// position (10, 0, 0), point (1, 0, 0) lands on (11, 0, 0).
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

std::vector<MuiFlatQuad> NISDebug::s_lastPlots;
char NISDebug::s_lastTimeLine[32] = {};
int NISDebug::s_last3DItems = 0;

void NISDebug::visualize3D(NIS& nis)
{
    s_last3DItems = 0;
    NISFollower* selected = findSelectedFollower(nis);
    if (selected == nullptr)
        return;
    // The debug lines' state: cull off, no depth write.
    contextState state;
    state.mask = 5;
    state.cull = static_cast<stateCull>(1);
    state.fill = static_cast<stateFill>(1);
    // The same state is passed with false at the end, so a return added in between would skip that
    // call.
    GFX_globalSetState(&state, true);
    if (s_visualize3D[V3D_Paths]) {
        GFX_matrixPush();
        // The origin's transform covers the path alone; it is popped before the leader's axes,
        // whose points are used as they come.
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
                    // Each row of the orientation is one axis, drawn 1000 units long: with the
                    // identity at zero, axis 1 is a green line to (0, 1000, 0).
                    line.end = at + vector3(orient(axis, 0), orient(axis, 1), orient(axis, 2)) * 1000.0f;
                    line.colour = kAxisColours[axis];
                    DebugRender::Draw(line, "NISDebug");
                }
                ++s_last3DItems;
            }
    GFX_globalSetState(&state, false);
}

// Panels stack down the left edge at 0, 0.25 and 0.5 of the height. Unlike the 3D pass, this one
// goes on without a selected follower, since the camera's plot and the time line don't depend on
// it.
void NISDebug::visualize2D(NIS& nis)
{
    s_lastPlots.clear();
    NISFollower* selected = findSelectedFollower(nis);
    auto append = [](std::vector<MuiFlatQuad> more) { s_lastPlots.insert(s_lastPlots.end(), more.begin(), more.end()); };
    if (s_visualize2D[V2D_Followers])
        append(visualizeFollowers2D(nis));
    if (s_visualize2D[V2D_Leaders] && selected != nullptr)
        if (MotionLeader* leader = selected->getLeader())
            append(motionNodePlot(*leader, nis.getTime(), 0.0f, 0.25f, 0.25f, 0.25f));
    if (s_visualize2D[V2D_Cameras])
        if (MotionCameraBase* camera = nis.getCurrentCamera())
            if (MotionFollowerBase* eye = camera->getEye())
                append(motionNodePlot(*eye, nis.getTime(), 0.0f, 0.5f, 0.25f, 0.25f));
    if (!s_lastPlots.empty())
        muiDrawFlatQuads(s_lastPlots);
    // The number is padded to eight places, so 12.5 and 7.25 keep their decimals aligned. The text
    // is stored even when there is no font system to print it.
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

void NISDebug::playTestCinematicAt(const vector3& position, const matrix3& orientation)
{
    NISManager* manager = NISManager::i();
    if (manager == nullptr)
        return;
    // A call during playback only stops it; a second call is needed to start the test file.
    if (manager->isActive()) {
        manager->stop();
        return;
    }
    manager->play(manager->getTestFile().c_str(), position, orientation, false);
}

void NISDebug::cameraRelease()
{
    NISManager* manager = NISManager::i();
    if (manager == nullptr)
        return;
    // Taken before the switch, so the camera and the main interface get the same new value.
    const bool free = !manager->isCameraFree();
    manager->freeCamera(free);
    if (MainUI::isCreated())
        MainUI::i()->enableMainUI(free);
}
