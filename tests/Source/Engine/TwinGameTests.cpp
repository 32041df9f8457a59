// Twin games: the scripted game played through the game-session task gives the same state, frame by
// frame, in a second game of the same process and in a forked process whose heap, display hooks and
// display-only stream differ.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Engine/mainuiRender.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "tests/Support/Sim/SimKit.h"

using SimKit::GameApp;

namespace {

constexpr int kFrames = 80;

// One game from its start: the digest after each frame. `drawn`: the main screen draws the world
// after every frame (headless: the world frame, the effect worker and the ship pass run, the
// device draws nothing).
// `started` runs once the game has started; `ending` before it ends.
std::vector<uint64_t> PlayGame(SimKit::Perturbation perturbation, bool drawn = false,
                               const std::function<void()>& started = nullptr,
                               const std::function<void()>& ending = nullptr)
{
    SimKit::Diagnostics diagnostics;
    GameApp app(2);
    std::vector<uint64_t> digests;
    if (!GameObj::StartGame())
        return digests;
    if (started)
        started();
    digests.push_back(SimKit::digest(*universe));
    {
        SimKit::Scenario scenario(9, perturbation);
        for (int tick = 0; tick < kFrames; ++tick) {
            digests.push_back(scenario.step(app, tick));
            if (drawn)
                muiDrawMainScreen();
        }
    }
    if (ending)
        ending();
    GameObj::Instance()->requestExit();
    GameObj::Instance()->ExitGame();
    return digests;
}

}  // namespace

TEST(TwinGameTest, ASecondGameInTheProcessStartsFromTheSameStreamsIdsAndCounters)
{
    const std::vector<uint64_t> first = PlayGame({});
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames + 1));
    // The game moved its streams and ids on; the next one starts from the beginning again.
    const std::vector<uint64_t> second = PlayGame({});
    EXPECT_EQ(second, first);
    EXPECT_NE(first[1], first[kFrames]);
    // The game drew from the deterministic streams: the digests see them.
    GameApp app;
    ASSERT_TRUE(GameObj::StartGame());
    const uint64_t fresh = SimKit::digest(*universe);
    randomStreams->m_diceyBattle.hashRandom();
    EXPECT_NE(SimKit::digest(*universe), fresh);
    randomStreams->m_diceyRender.hashRandom();
    randomStreams->m_diceyBattle.parametersReset();
    EXPECT_EQ(SimKit::digest(*universe), fresh) << "the display-only streams are not part of the state";
}

// Drawing never feeds the simulation: a game whose every frame is drawn through the world frame,
// with the effect worker running, plays as the undrawn one.
TEST(TwinGameTest, AGameDrawnEveryFramePlaysAsTheUndrawnOne)
{
    const std::vector<uint64_t> plain = PlayGame({});
    VRK::PrepareMainThread();
    RenderSync_Init();
    ASSERT_TRUE(RenderSync_Running());
    const uint32_t before = RenderSync_Iterations();
    const std::vector<uint64_t> drawn = PlayGame({}, true);
    EXPECT_GE(RenderSync_Iterations() - before, static_cast<uint32_t>(kFrames)) << "the worker ran every frame";
    RenderSync_Exit();
    ASSERT_EQ(drawn.size(), plain.size());
    for (size_t frame = 0; frame < plain.size(); ++frame)
        ASSERT_EQ(drawn[frame], plain[frame]) << "first difference at frame " << frame;
}

// The frame shakes and floats the camera from the display's own generator: a drawn game whose
// camera shakes the whole time plays as the undrawn one.
TEST(TwinGameTest, AGameDrawnWithTheCameraShakingPlaysAsTheUndrawnOne)
{
    const std::vector<uint64_t> plain = PlayGame({});
    VRK::PrepareMainThread();
    RenderSync_Init();
    ASSERT_TRUE(RenderSync_Running());
    float shakeLeft = -1.0f;
    const std::vector<uint64_t> drawn = PlayGame(
        {}, true, [] { g_pCameraCommand->getCamera().setShakeTime(1000.0f); },
        [&shakeLeft] { shakeLeft = g_pCameraCommand->getCamera().getShakeTime(); });
    RenderSync_Exit();
    EXPECT_GT(shakeLeft, 0.0f);
    EXPECT_LT(shakeLeft, 1000.0f) << "the frames shook the camera";
    ASSERT_EQ(drawn.size(), plain.size());
    for (size_t frame = 0; frame < plain.size(); ++frame)
        ASSERT_EQ(drawn[frame], plain[frame]) << "first difference at frame " << frame;
}

// Effects draw their randomness from the effects' own generator, never from a simulation stream:
// a drawn game with sprays emitting ring particles every frame plays as the undrawn one.
TEST(TwinGameTest, AGameWithSpraysRunningPlaysAsTheUndrawnOne)
{
    const std::vector<uint64_t> plain = PlayGame({});
    VRK::PrepareMainThread();
    RenderSync_Init();
    ASSERT_TRUE(RenderSync_Running());
    unsigned liveEffects = 0;
    const auto start = [] {
        FXManager* fx = FXManager::Instance();
        auto* spark = new FXRing::Type("twin_spark");
        spark->texture.clear();
        spark->billboard = true;
        spark->duration = 0.5f;
        spark->radiusEpsilon = 1.0f;
        fx->TypeAdd(spark);
        auto* spray = new FXSpray::Type("twin_spray");
        spray->loop = true;
        spray->rate = {{0.0f, 200.0f}, {1.0f, 200.0f}};
        spray->volume = {{0.0f, vector3(5, 5, 5)}, {1.0f, vector3(5, 5, 5)}};
        spray->particleFx = "twin_spark";
        fx->TypeAdd(spray);
        for (int i = 0; i < 4; ++i)
            fx->ObjectCreate("twin_spray", nullptr, 2);
    };
    const std::vector<uint64_t> drawn =
        PlayGame({}, true, start, [&liveEffects] { liveEffects = FXManager::Instance()->LiveCount(); });
    RenderSync_Exit();
    EXPECT_GT(liveEffects, 20u) << "the sprays emitted while the game ran";
    ASSERT_EQ(drawn.size(), plain.size());
    for (size_t frame = 0; frame < plain.size(); ++frame)
        ASSERT_EQ(drawn[frame], plain[frame]) << "first difference at frame " << frame;
}

TEST(TwinGameTest, AForkedTwinWithItsHeapDisturbedPlaysTheSameGame)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // Disturb the heap before anything of the game exists.
        std::vector<void*> noise;
        for (int i = 0; i < 3000; ++i)
            noise.push_back(std::malloc(static_cast<size_t>(16 + (i * 7919) % 3000)));
        for (size_t i = 0; i < noise.size(); i += 2)
            std::free(noise[i]);
        const std::vector<uint64_t> digests = PlayGame({true, 31337});
        const size_t bytes = digests.size() * sizeof(uint64_t);
        const ssize_t written = write(pipeFds[1], digests.data(), bytes);
        _exit(written == static_cast<ssize_t>(bytes) ? 0 : 1);
    }
    close(pipeFds[1]);
    const std::vector<uint64_t> here = PlayGame({});
    std::vector<uint64_t> there(here.size() + 1);
    size_t got = 0;
    for (ssize_t n; (n = read(pipeFds[0], reinterpret_cast<char*>(there.data()) + got, there.size() * 8 - got)) > 0;)
        got += static_cast<size_t>(n);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(got, here.size() * 8);
    there.resize(here.size());
    for (size_t frame = 0; frame < here.size(); ++frame)
        ASSERT_EQ(there[frame], here[frame]) << "first difference at frame " << frame;
}
