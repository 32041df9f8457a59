// Nothing the automatic level of detail, the sensors view's outlines, the "luarender" switches and
// the level volumes' debug drawing do reaches the simulation: the kit's scripted game (ships, dust
// clouds and a nebula) played once with all of them working after every tick and once without
// gives the same state digest every tick.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Graphics/SensorsOutlines.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Engine/luaRender.h"
#include "Source/Render/GL/DebugRender.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// Starts at 0 and moves 50 ms for each tick played with the display work; the plain run never
// touches it.
uint64_t s_now = 0;
uint64_t SteppedClock() { return s_now; }

struct Played {
    std::vector<uint64_t> digests;
    unsigned outlineRebuilds = 0;
    // Adds 1 plus the level for every ship asked, so it is above 0 even if all the levels are 0.
    uint32_t levelsAsked = 0;
    size_t volumeLines = 0;
};

// Both runs go through the same seed, world and steps, and withDisplay is the only difference
// between them. Any digest that differs must therefore come from the display work.
Played Play(uint32_t seed, int ticks, bool withDisplay)
{
    Played run;
    SimKit::Scenario scenario(seed, {});
    SimKit::World world(2);
    DebugRenderProxyImp debug;
    if (withDisplay) {
        // Set before the first frame end, when the minimum takes effect, so that levels are chosen
        // with a factor other than 1.
        ITweak::i()->AutoLODInfo.MinScaleFactor = 3.0f;
        AutoLOD::SetClock(&SteppedClock);
        AutoLOD::Startup();
        SensorsManager::createOutlines();
        SensorsManager::addOutlinePlane(200.0f, 1.5f, vector4(1, 1, 1, 1));
        SensorsManager::setEnabled(true);
        DebugRender::Register(&debug);
        gameRenderShowLevelVolumes(true);
        LuaRender::setForceLOD(true);
    }
    for (int tick = 0; tick < ticks; ++tick) {
        // The digest is taken before this tick's display work, so a disturbance would show from
        // the next tick on.
        run.digests.push_back(scenario.step(world, tick));
        if (!withDisplay)
            continue;
        // Forcing is on every third tick. Over twelve ticks, 0, 3, 6 and 9 force the values 0, 3,
        // 2 and 1, and the ticks between choose by distance.
        LuaRender::setForcedLODLevel(tick % 4);
        LuaRender::setForceLOD(tick % 3 == 0);
        const Selection& ships = universe->getAwakeEntsOfType(EntType::Ship);
        for (uint32_t i = 0; i < ships.count(); ++i)
            run.levelsAsked += 1 + AutoLOD::GetLOD(*ships[i], 100.0f * static_cast<float>(tick % 50), tick % 3);
        SensorsManager::drawOutlines(0.05f);
        renderLevelVolumes();
        // Counted before Clear empties the channel, so each tick adds only its own lines.
        run.volumeLines += debug.channel("")->lines3D.size();
        debug.Clear("", 0.0f, DebugRender::kAllFlags);
        s_now += 50;
        AutoLOD::EndFrame();
    }
    if (withDisplay) {
        // The rebuild counts have to be read before destroyOutlines takes the outlines away.
        if (SensorsOutlines* outlines = SensorsManager::getOutlines())
            run.outlineRebuilds = outlines->rebuilds(SensorsOutlines::Nebulae) + outlines->rebuilds(SensorsOutlines::DustClouds);
        SensorsManager::setEnabled(false);
        SensorsManager::destroyOutlines();
        // The proxy is a local of this function and must be unregistered before it goes out of
        // scope.
        DebugRender::Unregister(&debug);
        gameRenderShowLevelVolumes(false);
        LuaRender::setForceLOD(false);
        LuaRender::setForcedLODLevel(0);
        AutoLOD::Shutdown();
        AutoLOD::SetClock(nullptr);
    }
    return run;
}

TEST(DetailDeterminismTest, TheDigestIsTheSameEveryTickWithAndWithoutTheDisplayWork)
{
    QvTest::FatalReportsExpected missingTuning;
    ITweak::initialize();
    // The plain run comes first because the other one changes the tuning's minimum factor, which
    // stays changed until ITweak::shutdown.
    const Played without = Play(11, 160, false);
    const Played with = Play(11, 160, true);
    ITweak::shutdown();
    ASSERT_EQ(with.digests.size(), without.digests.size());
    for (size_t i = 0; i < with.digests.size(); ++i)
        ASSERT_EQ(with.digests[i], without.digests[i]) << "first difference at tick " << i;
    // The display work ran: outlines built, levels chosen.
    EXPECT_GE(with.outlineRebuilds, 2u);
    EXPECT_GT(with.levelsAsked, 0u);
}

}  // namespace
