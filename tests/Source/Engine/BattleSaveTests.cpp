// The battle fixture: the fleets fight (fire on both sides, the kamikaze wing rams), and the game
// saved mid-fight, restored and saved again gives the same bytes: every attack, guard, kamikaze and
// attack-move command (and the attack styles they drive) keeps all it reads.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/BattleFixture.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKitGame.h"
#include "tests/Support/Sim/SimKitSave.h"

namespace {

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
        EXPECT_TRUE(first == second) << "tick " << tick << ": " << SimKit::firstDifference(first, second);
    }
}

// The fleets really fight: by tick 1200 each side has lost health to the other's fire, and the
// kamikaze wing has rammed the blue capital ship (its health drops on a tick where a rammer leaves
// the game, and no rammer is left).
TEST(BattleFixtureTest, TheFleetsFightAndTheKamikazeWingRams)
{
    SimKit::BattleFixture battle;
    ASSERT_TRUE(battle.started());
    const char* const rammers[] = {"RK0", "RK1", "RK2"};
    const auto health = [](const char* name) {
        const Squadron* squadron = SimKit::namedSquadron(name);
        return squadron != nullptr ? squadron->getLeadShip()->getCurrentHealth() : 0.0f;
    };
    const auto wing = [&] {
        int left = 0;
        for (const char* name : rammers)
            left += SimKit::namedSquadron(name) != nullptr ? 1 : 0;
        return left;
    };
    // Per side, the total health of its lead ships (the dead count nothing).
    const auto sides = [] {
        float total[2] = {0.0f, 0.0f};
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Player* owner = squadron->getPlayerOwner();
            if (squadron->getLeadShip() != nullptr && owner != nullptr && owner->m_playerIndex >= 0 && owner->m_playerIndex < 2)
                total[owner->m_playerIndex] += squadron->getLeadShip()->getCurrentHealth();
        }
        return std::pair<float, float>(total[0], total[1]);
    };
    battle.step(0);
    const std::pair<float, float> start = sides();
    int rams = 0;
    for (int t = 1; t <= 1200; ++t) {
        const int before = wing();
        const float capital = health("BC0");
        battle.step(t);
        if (wing() < before && health("BC0") < capital)
            ++rams;
    }
    EXPECT_EQ(wing(), 0) << "the whole wing spent";
    EXPECT_GT(rams, 0) << "no rammer hit the blue capital ship";
    const std::pair<float, float> end = sides();
    EXPECT_LT(end.first, start.first) << "red took no fire";
    EXPECT_LT(end.second, start.second) << "blue took no fire";
}

}  // namespace
