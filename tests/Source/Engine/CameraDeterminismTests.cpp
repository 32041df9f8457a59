// Nothing the camera controller and the render lists do reaches the simulation: the kit's scripted
// game played once with them running every drawn frame (focusing, panning, glides, distance moves,
// a varying number of frames per tick) and once without gives the same state digest every tick.
#include <gtest/gtest.h>

#include <vector>

#include "tests/Source/Engine/CameraGameKit.h"

using namespace CameraKit;

namespace {

// What the player and the scripts do with the camera at a tick (varied with the tick only).
void CameraActions(int tick)
{
    CameraCommand& c = *g_pCameraCommand;
    Selection& ships = universe->getAwakeEntsOfType(EntType::Ship);
    switch (tick % 40) {
    case 3:
        c.focusOnFleet();
        break;
    case 7:
        if (!ships.empty())
            c.focus(ships[static_cast<uint32_t>(tick) % ships.count()], false, true);
        break;
    case 11:
        c.focus(ships, false, false, true);
        break;
    case 15:
    case 16:
    case 17:
        c.cameraPan(0.05f, 1.0f, tick % 2 == 0 ? 0.5f : -0.5f, 0.0f);
        break;
    case 21:
        c.focusBack();
        break;
    case 23:
        c.focusForward();
        break;
    case 25:
        c.interpolate(vector3::zero, vector3(0.0f, 500.0f, 3000.0f), vector3(100.0f, 0.0f, 0.0f),
                      vector3(0.0f, 800.0f, 2000.0f), 0.5f);
        break;
    case 33:
        if (!ships.empty())
            c.focusToDistanceWithTime(1500.0f, 10.0f, 0.4f, *ships[0]);
        break;
    default:
        break;
    }
}

struct Played {
    std::vector<uint64_t> digests;
    int framesDrawn = 0;
    int focusChanges = 0;
    int onLists = 0;
};

// The game of `seed`, `ticks` long; with the camera, 1 to 3 frames are drawn after each tick.
Played Play(uint32_t seed, int ticks, bool withCamera)
{
    Played run;
    QvTest::WorkspaceGoesLast workspace;
    SimKit::Scenario scenario(seed, {});
    SimKit::World world(2);
    gNow = 1000;
    Timer::setCounterSource(&Now);
    TimerMap::Initialize();
    TimerMap::Instance()->Pause(false);
    Tune();
    LayoutOneView();
    if (withCamera) {
        ccStartup();
        viewStartup();
        UniverseInterp::Startup();
        g_pCameraCommand->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
    }
    const FocalPoint* lastFocus = nullptr;
    for (int tick = 0; tick < ticks; ++tick) {
        run.digests.push_back(scenario.step(world, tick));
        if (!withCamera)
            continue;
        CameraActions(tick);
        const int frames = 1 + tick % 3;
        for (int f = 0; f < frames; ++f) {
            const float dt = 0.05f / static_cast<float>(frames);
            AdvanceMs(dt * 1000.0f);
            TimerMap::Instance()->Update();
            Interpolator::nextRenderFrame(dt);
            UniverseInterp::Instance()->taskFunction(dt);
            g_pCameraCommand->taskFunction(dt);
            g_pCameraDistanceTask->taskFunction(dt);
            g_pCameraCommand->getCamera().updateSubviews(g_pCameraCommand->m_cameraCut);
            g_pViewer->taskFunction(dt);
            g_pCameraCommand->m_cameraCut = false;
            ++run.framesDrawn;
        }
        if (g_pCameraCommand->getFocus() != lastFocus)
            ++run.focusChanges;
        lastFocus = g_pCameraCommand->getFocus();
        run.onLists += static_cast<int>(g_pViewer->renderlist.count());
    }
    if (withCamera) {
        UniverseInterp::Shutdown();
        viewShutdown();
        ccShutdown();
    }
    TimerMap::Shutdown();
    Timer::setCounterSource(nullptr);
    CameraTuning::shutdown();
    return run;
}

}  // namespace

TEST(CameraDeterminismTest, TheDigestIsTheSameEveryTickWithAndWithoutTheCamera)
{
    const Played without = Play(7, 160, false);
    const Played with = Play(7, 160, true);
    ASSERT_EQ(with.digests.size(), without.digests.size());
    for (size_t i = 0; i < with.digests.size(); ++i)
        ASSERT_EQ(with.digests[i], without.digests[i]) << "first difference at tick " << i;
    // The camera was busy: frames drawn, focus changed often, objects on the lists.
    EXPECT_EQ(with.framesDrawn, 160 / 3 * 6 + 1);
    EXPECT_GT(with.focusChanges, 20);
    EXPECT_GT(with.onLists, 160 * 10);
}
