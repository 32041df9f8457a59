// The world frame and its effect worker, without a device or a game: the hand-over's order over
// many frames with a fake effect load, the end of a waiting worker, the beams, far mode and the
// paused step.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"

namespace {

// One drawn frame as the main screen runs it, without the scene's phases.
void Frame()
{
    gameRender3D_OPF_PreCamera(nullptr);
    gameRender3D_OPF_PostCamera();
    gameRender3DSetup();
    gameRender3D();
}

class WorldFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        VRK::PrepareMainThread();
        FXManager::Shutdown();
        FXManager::Initialize();
        RenderSync_Init();
        ASSERT_TRUE(RenderSync_Running());
        gameRenderTraceEnable(true);
    }
    void TearDown() override
    {
        gameRenderTraceEnable(false);
        RenderSync_Exit();
        FXManager::Shutdown();
        Interpolator::m_bPaused = false;
        SensorsManager::setEnabled(false);
    }
};

// The order inside each frame: the worker starts after the background and finishes before the
// effects are drawn; one iteration per start.
TEST_F(WorldFrame, AThousandFramesKeepTheHandOverOrder)
{
    FXManager* fx = FXManager::Instance();
    fx->DefineType("smoke", 0.0f);
    std::vector<FXManager::Handle> effects;
    for (int i = 0; i < 200; ++i)
        effects.push_back(fx->ObjectCreate("smoke", nullptr, 2));
    const uint32_t before = RenderSync_Iterations();
    for (int frame = 0; frame < 1000; ++frame) {
        gameRender3D_OPF_PreCamera(nullptr);
        gameRender3D_OPF_PostCamera();
        gameRender3DSetup();
        // While the worker runs the game thread defers its transforms.
        matrix4 m = matrix4::ident;
        m.PutVector3InRow(3, vector3(static_cast<float>(frame), 0.0f, 0.0f));
        fx->DeferObjectTransform(effects[static_cast<size_t>(frame) % effects.size()], m);
        gameRender3D();
        ASSERT_FALSE(fx->IsBusy()) << frame;
        matrix4 got;
        ASSERT_TRUE(fx->ObjectGetTransform(effects[static_cast<size_t>(frame) % effects.size()], got));
        ASSERT_EQ(got.m[12], static_cast<float>(frame)) << "applied in the same frame";
    }
    EXPECT_EQ(RenderSync_Iterations() - before, 1000u);
    const std::vector<std::string> trace = gameRenderTraceTake();
    size_t frames = 0;
    for (size_t i = 0; i < trace.size();) {
        ASSERT_EQ(trace[i], "PreCamera") << i;
        size_t end = i + 1;
        while (end < trace.size() && trace[end] != "PreCamera")
            ++end;
        const std::vector<std::string> one(trace.begin() + static_cast<long>(i), trace.begin() + static_cast<long>(end));
        auto at = [&one](const char* step) {
            return std::find(one.begin(), one.end(), step) - one.begin();
        };
        EXPECT_EQ(std::count(one.begin(), one.end(), "worker start"), 1) << frames;
        EXPECT_EQ(std::count(one.begin(), one.end(), "worker done"), 1) << frames;
        EXPECT_LT(at("3DSetup"), at("worker signalled")) << frames;
        EXPECT_LT(at("worker signalled"), at("worker start")) << frames;
        EXPECT_LT(at("worker done"), at("effects")) << frames;
        EXPECT_LT(at("wait"), at("effects")) << frames;
        ++frames;
        i = end;
    }
    EXPECT_EQ(frames, 1000u);
}

TEST_F(WorldFrame, ExitEndsAWaitingWorkerWithoutAnUpdate)
{
    const uint32_t updates = NavLightManager::updateCalls();
    ASSERT_TRUE(RenderSync_Running());
    RenderSync_Exit();
    EXPECT_FALSE(RenderSync_Running());
    EXPECT_EQ(NavLightManager::updateCalls(), updates) << "woken only to end";
    RenderSync_Exit();  // again: nothing left to end
}

TEST_F(WorldFrame, ExitAfterAStartEndsOnceTheIterationIsDone)
{
    gameRender3DSetup();
    RenderSync_Exit();
    EXPECT_FALSE(RenderSync_Running());
    EXPECT_LE(RenderSync_Iterations(), 1u);
    FXManager::Instance()->SetBusy(false);
}

// Without a light quality above 0 (here: no such setting) no beam reaches the objects.
TEST_F(WorldFrame, WithoutLightQualityNoBeamsAreExposed)
{
    ASSERT_LE(GFX_envGetEntry(GFX_identGenStr("CFG_Light_Quality", true)), 0);
    FXManager::Instance()->DefineType("beam", 0.0f);
    FXManager::Instance()->ObjectCreate("beam", nullptr, 2);
    Frame();
    int count = -1;
    gameRenderGetBeamInfo(count);
    EXPECT_EQ(count, 0);
}

TEST_F(WorldFrame, TheSensorsViewDrawsEffectsInFarMode)
{
    FXManager* fx = FXManager::Instance();
    SensorsManager::setEnabled(true);
    Frame();
    EXPECT_TRUE(fx->GetFarMode());
    const std::vector<std::string> trace = gameRenderTraceTake();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "weapon fire"), 0);
    SensorsManager::setEnabled(false);
    Frame();
    EXPECT_FALSE(fx->GetFarMode());
}

TEST_F(WorldFrame, APausedFrameStepsLightsAndScarsByZero)
{
    Interpolator::m_bPaused = true;
    Frame();
    EXPECT_EQ(NavLightManager::lastUpdateStep(), 0.0f);
    EXPECT_EQ(gameRenderDistortedStep(0.5f), 0.0f);
    Interpolator::m_bPaused = false;
}

TEST_F(WorldFrame, TheCountersCountFramesAndViews)
{
    const uint32_t frames = gameRenderGetCounter();
    const uint32_t views = gameRenderGetViewCounter();
    Frame();
    Frame();
    EXPECT_EQ(gameRenderGetCounter() - frames, 2u);
    EXPECT_EQ(gameRenderGetViewCounter() - views, 2u);
    EXPECT_EQ(gameRenderSetRenderShips(false), false);
    EXPECT_EQ(gameRenderShowAIPaths(7u), 7u);
    gameRenderSetRenderShips(true);
    gameRenderShowAIPaths(0);
}

// The MSVC generator's state is per thread: a thread drawing numbers never shifts what a seeding
// on another thread makes of a simulation stream.
TEST(SharedRandom, AWorkerDrawingNeverShiftsASeededStream)
{
    RandomStream reference(true);
    reference.seedSet(1234);
    uint32_t want[5];
    reference.parametersGet(&want[0], &want[1], &want[2], &want[3], &want[4]);
    std::atomic<bool> stop{false};
    std::thread worker([&stop] {
        while (!stop.load())
            rand_wincompatible();
    });
    for (int i = 0; i < 2000; ++i) {
        RandomStream stream(true);
        stream.seedSet(1234);
        uint32_t got[5];
        stream.parametersGet(&got[0], &got[1], &got[2], &got[3], &got[4]);
        ASSERT_TRUE(std::equal(got, got + 5, want)) << i;
    }
    stop = true;
    worker.join();
}

}  // namespace
