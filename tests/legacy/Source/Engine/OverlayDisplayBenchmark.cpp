// The legacy overlay's squadron display with the program's own overlay file: 1,000 squadrons of the
// program's Lancers of two players (every tenth of three ships, drawn ship by ship), each filled and
// handed to its relation's template through the hook the overlay's start installs (no device, nothing
// recorded while timed). The requirement: under 1 ms on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/TacticalOverlay.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

void DisplaySquadrons(benchmark::State& state)
{
    QvTest::TempDir saves;
    LegacyDataServices services(saves.Path());
    if (!services.servicesReady()) {
        state.SkipWithError("the program's data services did not start");
        return;
    }
    SimKit::World world{2};
    if (!ATIStartup() || ATIFriendly == nullptr || ATIEnemy == nullptr ||
        SimHooks::interface().displaySquadronTemplate == nullptr) {
        state.SkipWithError("the program's overlay file did not load");
        return;
    }
    std::vector<Squadron*> squadrons;
    for (int i = 0; i < 1000; ++i) {
        Squadron* squadron = EntFactory::instance()->createSquadron("bench", "Lancer", i % 2, i % 10 == 0 ? 3 : 1);
        if (squadron == nullptr) {
            state.SkipWithError("no Lancer squadron could be made");
            return;
        }
        const float a = 0.13f * static_cast<float>(i);
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(vector3(3000.0f * std::cos(a), 0.0f, 3000.0f * std::sin(a)), matrix3::ident);
        const float x = static_cast<float>(i % 40) * 0.024f, y = static_cast<float>(i / 40) * 0.038f;
        for (Ship* ship : squadron->getShips()) {
            ship->setDisplayedHotkeyGroup(1 + i % 20);
            ship->forceCurrentHealthTo(ship->getMaxHealth() * static_cast<float>(1 + i % 10) / 10.0f);
            if (SelTarg* target = ship->getSelTarg()) {
                target->m_x = x + 0.01f;
                target->m_y = y + 0.015f;
                target->m_screenRadius = 0.01f;
            }
        }
        squadron->m_rectangle[0] = x;
        squadron->m_rectangle[1] = y;
        squadron->m_rectangle[2] = x + 0.02f;
        squadron->m_rectangle[3] = y + 0.03f;
        squadrons.push_back(squadron);
    }
    TacticalOverlay::i()->setCurrentSwitches(6);
    const unsigned flags = ATIFlags::AVF_MainGameView | ATIFlags::AVF_Selected | ATIFlags::AVF_GroupNumber |
                           ATIFlags::AVF_CommandIcon | ATIFlags::AVF_TacticsIcon;
    auto displayAll = [&] {
        for (size_t k = 0; k < squadrons.size(); ++k)
            SimHooks::interface().displaySquadronTemplate(squadrons[k], k % 2 == 0 ? 0 : 2, nullptr, flags);
    };
    // The draws of one pass, counted once outside the timing: the recorder copies every slot.
    std::vector<ATIDrawRecord> draws;
    ATITemplate::s_recorder = &draws;
    displayAll();
    ATITemplate::s_recorder = nullptr;
    for (auto _ : state) {
        displayAll();
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    ATIShutdown();
}
BENCHMARK(DisplaySquadrons)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
