// A game for the camera controller's suites: the kit's world with the camera tuning, script timers
// on a clock the test drives, the controller, the render lists, the interpolation task, and one
// drawn frame as the game renderer makes it.
#pragma once

#include <gtest/gtest.h>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/UniverseInterp.h"
#include "Source/Engine/Viewer.h"
#include "Source/Platform/Timer.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "tests/Support/GL/Workspace.h"
#include "tests/Support/Sim/SimKit.h"

namespace CameraKit {

using SimKit::KitShip;

inline uint64_t gNow = 1000;
inline uint64_t Now() { return gNow; }
inline void AdvanceMs(double ms)
{
    gNow += static_cast<uint64_t>(ms * static_cast<double>(Timer::counterFrequency()) / 1000.0);
}

// Camera tuning of the suites: distances 200 to 40000, cull radius 4000, a pan that accelerates
// over one second.
inline void Tune()
{
    CameraTuning::startup();
    CameraTuning* t = CameraTuning::i();
    t->cameraDistanceMin = 200.0f;
    t->cameraDefaultMaxDistance = 40000.0f;
    t->farClipCullFactor = 0.1f;
    t->cameraTwkPanAccelTime = 1.0f;
    t->cameraTwkPanAccelCurve = 2.0f;
    t->cameraTwkPanDecelTime = 0.5f;
    t->cameraTwkPanUnfocussedDist = 1000.0f;
    t->cameraTwkPanSpeedFactor = 0.25f;
    t->cameraTwkMinPanSpeed = 10.0f;
    t->cameraTwkMaxPanSpeed = 5000.0f;
    t->panModel = CameraTuning::PAN_VerticalGoesForwardLocked;
}

// Makes `view` the one whole-screen sub-view and the primary camera (picked and projected by the
// interface as a drawn frame would leave them), the screen square.
inline void UseAsFixedView(CameraInfo view)
{
    view.viewport = vector4(0.0f, 1.0f, 0.0f, 1.0f);
    Camera::m_subviewInfos[0] = view;
    Camera::m_primaryCam = view;
    Camera::m_primaryCam.globalIndex = 1;
    gG3WS.viewportAspect = gG3WS.viewportOOAspect = 1.0f;
}

// A sub-view record looking from `eye` at the origin with a square 60-degree view (the half-angle
// tangents are tan 30 on every side).
inline CameraInfo RecordLookingAtOrigin(float orbit, float distance, float nearClip = 3.0f)
{
    CameraOrbitTarget camera;
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(1.0f);
    camera.setNearClip(nearClip);
    camera.setTarget(vector3::zero);
    camera.setOrbit(orbit);
    camera.setDistance(distance);
    camera.update();
    CameraInfo info;
    info.aspect = 1.0f;
    info.verticalFOV = 60.0f;
    const float t = 0.57735026f;
    info.fovExtents[0] = t;
    info.fovExtents[1] = t;
    info.fovExtents[2] = t;
    info.fovExtents[3] = t;
    info.nearClip = nearClip;
    info.view = camera.getViewMatrix();
    info.projection = camera.getProjectionMatrix();
    info.build();
    return info;
}

// Installs the records as this frame's sub-views.
inline void SetSubviews(std::initializer_list<CameraInfo> records)
{
    int i = 0;
    for (const CameraInfo& record : records)
        Camera::m_subviewInfos[i++] = record;
    Camera::m_primaryCam.globalIndex = i;
}

// The renderer's sub-views: one square view on an 800 by 800 device.
inline void LayoutOneView()
{
    gG3WS.Init();
    GFX_displaySetDeviceDims(800, 800);
    gG3WS.subviews.lastLayout[0] = -1;
    gG3WS.subviews.setupViews(800, 800, 0, 1);
    GFX_displaySetViewport(displayRect{0, 0, 800, 800});
}

// The world of a game with the camera's per-game modules started as the game start-up list starts
// them, the script timers running on the test's clock, and "Param_MinFOV" at 60 degrees, so that a
// group of radius R is framed at 2R.
class CameraGame : public ::testing::Test, private SimKit::WithView {
protected:
    CameraGame() : world(2)
    {
        gNow = 1000;
        Timer::setCounterSource(&Now);
        TimerMap::Initialize();
        TimerMap::Instance()->Pause(false);
        Tune();
        LayoutOneView();
        GFX_paramSet(GFX_identGenStr("Param_MinFOV", true), 60.0f);
        SimKit::plainRecord(EntType::Ship, "kit_ship", 600.0f, vector3(3.0f, 4.0f, 12.0f));
        ccStartup();
        viewStartup();
        UniverseInterp::Startup();
        camera().setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
        camera().getCamera().update();
    }
    ~CameraGame() override
    {
        UniverseInterp::Shutdown();
        viewShutdown();
        ccShutdown();
        TimerMap::Shutdown();
        Timer::setCounterSource(nullptr);
        CameraTuning::shutdown();
        Camera::m_primaryCam.globalIndex = 0;
    }

    CameraCommand& camera() { return *g_pCameraCommand; }

    // One drawn frame of `dt` seconds in the game renderer's order; the script timers advance by
    // it unless `timersRun` is false.
    void drawFrame(float dt, bool timersRun = true)
    {
        if (timersRun)
            AdvanceMs(dt * 1000.0);
        TimerMap::Instance()->Update();
        Interpolator::nextRenderFrame(dt);
        UniverseInterp::Instance()->taskFunction(dt);
        g_pCameraCommand->taskFunction(dt);
        g_pCameraDistanceTask->taskFunction(dt);
        g_pCameraCommand->getCamera().updateSubviews(g_pCameraCommand->m_cameraCut);
        g_pViewer->taskFunction(dt * Interpolator::m_timeDistortion);
        g_pCameraCommand->m_cameraCut = false;
    }

    // A tick of the simulation followed by one drawn frame of the same length (the drawn objects
    // then stand where the tick left them).
    void tickAndDraw()
    {
        world.tick();
        drawFrame(0.05f);
    }

    // A ship of `player` (0 is the local player, whose fleet it joins).
    KitShip* ship(int32_t player, const vector3& at, const vector3& velocity = vector3::zero)
    {
        KitShip* made = SimKit::spawnShip(player, at, velocity);
        if (made != nullptr && player == 0)
            universe->getPlayer(0)->m_ownedShips.push_back(made);
        return made;
    }

    // The workspace laid out and the surfaces the ships loaded go after the world and its ships.
    QvTest::WorkspaceGoesLast workspace;
    SimKit::World world;
};

}  // namespace CameraKit
