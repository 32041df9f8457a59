// The battle fixture saved mid-fight, restored and saved again gives the same bytes: every attack,
// guard, kamikaze and attack-move command (and the attack styles they drive) keeps all it reads.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/BattleFixture.h"
#include "tests/Support/Sim/SimKitGame.h"

namespace {

// Where two saves first differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i);
}

TEST(BattleSaveTest, SavedMidFightRestoredAndSavedAgainGivesTheSameBytes)
{
    // At tick 300 the kamikaze wing is on its run; by tick 1200 it has rammed.
    struct Point {
        int tick;
        bool runs;
    };
    for (const Point& point : {Point{300, true}, Point{1200, false}}) {
        const int tick = point.tick;
        std::string first;
        {
            SimKit::BattleFixture battle;
            ASSERT_TRUE(battle.started());
            for (int t = 0; t <= tick; ++t)
                battle.step(t);
            // What the save must carry: attacks, a kamikaze run and guards under way.
            int attacks = 0, runs = 0, guards = 0;
            for (const auto& entry : universe->getSquadronIDMap()) {
                const Command* active = entry.second->getActiveCommand();
                const auto* attack = dynamic_cast<const AttackCommand*>(active);
                attacks += attack != nullptr ? 1 : 0;
                runs += attack != nullptr && attack->isKamikaze() ? 1 : 0;
                guards += active != nullptr && active->getCommandType() == COMMAND_Guard ? 1 : 0;
            }
            EXPECT_GT(attacks, 0) << "tick " << tick;
            EXPECT_EQ(runs > 0, point.runs) << "tick " << tick;
            EXPECT_GT(guards, 0) << "tick " << tick;
            first = SimKit::saveRunningGame(SaveType_Full);
        }
        ASSERT_FALSE(first.empty());
        SimKit::BattleFixture restored(SimKit::FixturePerturbation(), first);
        ASSERT_TRUE(restored.started());
        const std::string second = SimKit::saveRunningGame(SaveType_Full);
        EXPECT_EQ(first.size(), second.size()) << "tick " << tick;
        EXPECT_TRUE(first == second) << "tick " << tick << ": " << FirstDifference(first, second);
    }
}

}  // namespace
